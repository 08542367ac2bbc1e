#pragma once

#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

class InputOutput;

// One thing the program can hold down on the output: a key, a modifier key or a mouse button.
using OutputTarget = std::variant<KeyboardKey, KeyModifier, MouseButton>;

// Everything the program holds down on the output right now, and the one way to press and release it, so
// that whatever ends a hold (its own release, a signal, the exit) lets go of each thing exactly once.
// Every press is made by a holder (a tap, a held button); a thing goes down with its first holder and up
// with its last. releaseAll() lets go of everything at once: the holders' later releases then do nothing,
// so no key-up is ever posted without its key-down.
//
// Any thread. One mutex serialises every operation together with the backend calls it makes, so the
// events of one thing never overtake each other.
class HeldOutput {
public:
    using Holder = std::uint64_t;

    explicit HeldOutput(InputOutput& output) : m_output(output) {}

    // A holder id never used before.
    Holder newHolder();

    // `holder` presses `target`: its down is posted unless another holder has it down already. The
    // backend's answer (true when nothing had to be posted). The target counts as held even when the
    // backend failed: its up is still attempted at the release.
    bool press(OutputTarget target, Holder holder);
    // `holder` lets go of `target`: its up is posted when no other holder keeps it down. Empty when
    // `holder` did not hold it (never pressed, or let go of by releaseAll()); otherwise the backend's
    // answer (true when nothing had to be posted).
    std::optional<bool> release(OutputTarget target, Holder holder);

    // Lets go of everything held, each thing once.
    void releaseAll();
    // releaseAll(), then `then` before anything can be pressed again (the lock is held through both).
    void releaseAllThen(const std::function<void()>& then);

private:
    struct Hold {
        OutputTarget target;
        Holder holder;
    };

    bool isHeldLocked(const OutputTarget& target) const;
    bool post(const OutputTarget& target, bool down);
    void releaseAllLocked();

    InputOutput& m_output;  // thread-safe by its contract
    std::mutex m_mutex;
    std::vector<Hold> m_holds;  // guarded by m_mutex
    Holder m_lastHolder = 0;    // guarded by m_mutex
};
