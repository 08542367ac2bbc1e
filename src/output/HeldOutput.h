#pragma once

#include "common/Mutex.h"
#include "interfaces/InputOutput.h"
#include "interfaces/OutputTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The program's output: the backend of the moment, everything held down on it, and the one way to press
// and release, so that whatever ends a hold (its own release, a signal, the exit) lets go of each thing
// exactly once. Every press is made by a holder (a tap, a held button); a thing goes down with its first
// holder and up with its last. releaseAll() lets go of everything at once: the holders' later releases then
// do nothing, so no key-up is ever posted without its key-down.
//
// The backend can be replaced while the program runs (none or XTest, then uinput once /dev/uinput becomes
// writable). A thing that went down stays on its backend until it goes up there, and the old backend is
// kept alive for it; everything else (a new press, the pointer, the trust query) goes to the backend of the
// moment. A backend is destroyed once nothing uses it.
//
// What lasting holders (holds, as against taps and clicks) have down is handed to the record set with
// recordLastingWith() each time it changes, after the backend calls of the change: a tap never changes it.
//
// Any thread. m_mutex serialises every press and release together with the backend calls it makes, so the
// events of one thing never overtake each other; m_backendMutex guards only the choice of backend, never a
// call into one, so a slow backend never blocks a switch.
class HeldOutput final : public PointerOutput {
public:
    using Holder = std::uint64_t;

    // Whether what a holder has down is recorded (a hold's: it may last) or not (a tap's or a click's).
    enum class Lasting { no, yes };

    explicit HeldOutput(std::unique_ptr<InputOutput> initial);
    // Starts on a backend the caller keeps alive for the ledger's life.
    explicit HeldOutput(InputOutput& backend);

    // Later presses go to `next`; what is held now goes up on the backend it went down on.
    void switchTo(std::unique_ptr<InputOutput> next) EXCLUDES(m_backendMutex);

    // For its lifetime, `onChange` is called with the modifier keys held down each time that set changes
    // (a modifier's down has worked, or its up is about to be posted). It runs on the thread of the change,
    // under both locks, so the calls come in the order of the changes and none runs once the watch is
    // destroyed: it must only hand the set on. One watch at a time; made and destroyed on the main thread.
    class ModifierWatch {
    public:
        ModifierWatch(HeldOutput& output, std::function<void(KeyModifiers)> onChange);
        ~ModifierWatch();
        ModifierWatch(const ModifierWatch&) = delete;
        ModifierWatch& operator=(const ModifierWatch&) = delete;

    private:
        HeldOutput& m_output;
    };

    // A holder id never used before.
    Holder newHolder(Lasting lasting = Lasting::no) EXCLUDES(m_mutex);

    // From now on `record` is told what the lasting holders have down, each thing once, in pressing order,
    // whenever that changes; it is called under the lock of every operation (any thread), so it must be
    // quick and must not call back.
    void recordLastingWith(std::function<void(const std::vector<OutputTarget>&)> record) EXCLUDES(m_mutex);

    // `holder` presses `target`: its down is posted unless another holder has it down already. The
    // backend's answer (true when nothing had to be posted). The target counts as held even when the
    // backend failed: its up is still attempted at the release, on the backend of that moment.
    bool press(OutputTarget target, Holder holder) EXCLUDES(m_mutex);
    // `holder` lets go of `target`: its up is posted when no other holder keeps it down. Empty when
    // `holder` did not hold it (never pressed, or let go of by releaseAll()); otherwise the backend's
    // answer (true when nothing had to be posted).
    std::optional<bool> release(OutputTarget target, Holder holder) EXCLUDES(m_mutex);

    // Lets go of everything held, each thing once.
    void releaseAll() EXCLUDES(m_mutex);
    // releaseAll(), then `then` before anything can be pressed again (the lock is held through both).
    void releaseAllThen(const std::function<void()>& then) EXCLUDES(m_mutex);

    // The backend of the moment's: the trust query, its reach (it changes at a switch: the owner checks
    // the permission again then), its name, the pointer and the wheel.
    bool isTrusted(bool prompt);
    InputReach reach() const;
    QString name() const;
    bool movePointerBy(int dx, int dy) override;
    void scrollByPixels(int vertical, int horizontal) override;
    void endScroll() override;

private:
    struct Hold {
        OutputTarget target;
        Holder holder;
        // The backend the target's down worked on, where its up goes; null when the down failed.
        std::shared_ptr<InputOutput> backend;
    };

    std::shared_ptr<InputOutput> current() const EXCLUDES(m_backendMutex);
    // The hold of `target` (any holder's), if it is held.
    const Hold* findLocked(const OutputTarget& target) const REQUIRES(m_mutex);
    // Posts the up of `hold`'s target, the last of its holds, just taken off m_holds.
    bool postUpLocked(const Hold& hold) REQUIRES(m_mutex);
    void releaseAllLocked() REQUIRES(m_mutex);
    // Tells the record when what the lasting holders have down differs from what it was last told.
    void recordLocked() REQUIRES(m_mutex);
    // Tells the modifier watch when `target`, just pinned to a backend or unpinned, is a modifier.
    void pinChangedLocked(const OutputTarget& target) REQUIRES(m_mutex);

    mutable Mutex m_mutex;
    std::vector<Hold> m_holds GUARDED_BY(m_mutex);
    Holder m_lastHolder GUARDED_BY(m_mutex) = 0;
    // The lasting holders made that have not let go of everything.
    std::vector<Holder> m_lastingHolders GUARDED_BY(m_mutex);
    std::function<void(const std::vector<OutputTarget>&)> m_record GUARDED_BY(m_mutex);
    std::vector<OutputTarget> m_recorded GUARDED_BY(m_mutex);  // what m_record was last told

    mutable Mutex m_backendMutex ACQUIRED_AFTER(m_mutex);
    std::shared_ptr<InputOutput> m_current
        GUARDED_BY(m_backendMutex);  // never null; thread-safe by its contract
    std::function<void(KeyModifiers)> m_onModifiersChanged GUARDED_BY(m_backendMutex);  // the ModifierWatch's
};
