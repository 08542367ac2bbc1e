#pragma once

#include "platform/OutputTarget.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class InputOutput;

// Everything the program holds down on the output right now, and the one way to press and release it, so
// that whatever ends a hold (its own release, a signal, the exit) lets go of each thing exactly once.
// Every press is made by a holder (a tap, a held button); a thing goes down with its first holder and up
// with its last. releaseAll() lets go of everything at once: the holders' later releases then do nothing,
// so no key-up is ever posted without its key-down.
//
// What lasting holders (holds, as against taps and clicks) have down is handed to the record set with
// recordLastingWith() each time it changes, after the backend calls of the change: a tap never changes it.
//
// Any thread. One mutex serialises every operation together with the backend calls it makes, so the
// events of one thing never overtake each other.
class HeldOutput {
public:
    using Holder = std::uint64_t;

    // Whether what a holder has down is recorded (a hold's: it may last) or not (a tap's or a click's).
    enum class Lasting { no, yes };

    explicit HeldOutput(InputOutput& output) : m_output(output) {}

    // A holder id never used before.
    Holder newHolder(Lasting lasting = Lasting::no);

    // From now on `record` is told what the lasting holders have down, each thing once, in pressing order,
    // whenever that changes; it is called under the lock of every operation (any thread), so it must be
    // quick and must not call back.
    void recordLastingWith(std::function<void(const std::vector<OutputTarget>&)> record);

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
    // Tells the record when what the lasting holders have down differs from what it was last told.
    void recordLocked();

    InputOutput& m_output;  // thread-safe by its contract
    std::mutex m_mutex;
    // Everything below is guarded by m_mutex.
    std::vector<Hold> m_holds;
    Holder m_lastHolder = 0;
    std::vector<Holder> m_lastingHolders;  // the lasting holders made that have not let go of everything
    std::function<void(const std::vector<OutputTarget>&)> m_record;
    std::vector<OutputTarget> m_recorded;  // what m_record was last told
};
