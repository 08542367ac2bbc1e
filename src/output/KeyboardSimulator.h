#pragma once

#include "common/Mutex.h"
#include "model/AppLanguage.h"
#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/MappingAction.h"
#include "output/HeldOutput.h"

#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class InputOutput;
class LocalizationManager;

// The program's keyboard and mouse-button output. Taps (down, kHold, up; a chord's modifiers around its key
// or button) run strictly in order and never overlap, and no call sleeps. Holds (beginHold() to endHold())
// go down and up at once on the calling thread, never behind a queued tap. What a tap and a hold share goes
// down with the first and up with the last (held(), which can also let go of everything at once).
//
// The queue is bounded (kMaxWait): a press that would wait longer is dropped, the first a burst loses
// reported at once and the rest in one line when the queue has run empty. Pending taps go when mapping goes
// off, when their controller goes and at destruction; the tap in progress always completes. Holds end with
// their button's release and at the end*Holds() calls.
//
// Threads: construct and destroy on the main thread (it follows `localization` there); the rest from any
// thread. A tap's down is posted by the calling thread when nothing is ahead of it, else by the output
// thread; its up always by the output thread; its lines are printed where each half runs.
class KeyboardSimulator {
public:
    // Who asked for a tap (the controller's profile), so that its going drops only its own taps.
    using TapSource = const void*;
    // Where a hold comes from: the controller and its button.
    struct HoldSource {
        TapSource source = nullptr;
        GamepadButton button = GamepadButton::buttonA;
        friend bool operator==(const HoldSource&, const HoldSource&) = default;
    };

    // A press waits at most about this long behind the taps queued before it.
    static constexpr std::chrono::milliseconds kMaxWait{1000};
    // A tap holds the key at least this long: applications that sample the keyboard need to see it down.
    static constexpr std::chrono::milliseconds kHold{50};

    // `localization` names the keys in the tap lines; it and `output` must outlive the simulator.
    KeyboardSimulator(HeldOutput& output, LocalizationManager& localization);
    // The same over a ledger of its own on `backend`, which is never switched.
    KeyboardSimulator(InputOutput& backend, LocalizationManager& localization);
    // Drops the pending taps, completes the one in progress (down and up) and ends every hold before it
    // returns.
    ~KeyboardSimulator();
    KeyboardSimulator(const KeyboardSimulator&) = delete;
    KeyboardSimulator& operator=(const KeyboardSimulator&) = delete;

    // May this process post input? Asked with the prompt option.
    bool checkAccessibilityPermission();
    // Queues one tap, or drops it when the queue holds a second's worth of taps already; false when dropped.
    // `accepted`, when given, runs for a tap that is taken, before any line of the tap is printed (the
    // caller's own line about it comes first).
    bool pressKey(KeyboardKey key, TapSource source = nullptr, const std::function<void()>& accepted = {});
    // The same for the tap of a whole action (its behaviour is not looked at).
    bool tapAction(const MappingAction& action, TapSource source = nullptr,
                   const std::function<void()>& accepted = {});

    // Presses `action` (its modifiers, then its key or button) at once and keeps it down until its hold
    // ends; a hold still there for `hold` ends first. The caller knows the button is down: it keeps the
    // endHold() of the button's release from running before this returns.
    void beginHold(const MappingAction& action, HoldSource hold);
    // Lets go of the hold of `hold` (its key or button, then its modifiers in reverse); nothing when there
    // is none.
    void endHold(HoldSource hold);
    // Ends the holds of one controller, of one button (whichever controller), or all of them.
    void endHolds(TapSource source);
    void endHolds(GamepadButton button);
    void endAllHolds();
    bool isHolding(HoldSource hold);
    // Drops the taps not yet started: all of them, or those `source` asked for.
    void dropPendingTaps();
    void dropPendingTaps(TapSource source);
    // Blocks until every requested tap has completed.
    void waitUntilIdle();

    // Everything the simulator holds down now.
    HeldOutput& held() { return m_held; }

private:
    struct PendingTap {
        MappingAction action;
        TapSource source;
    };
    // A tap whose down has been posted: the output thread lets go of it at releaseAt.
    struct TapInProgress {
        MappingAction action;
        HeldOutput::Holder holder;
        std::chrono::steady_clock::time_point releaseAt;
    };
    struct ActiveHold {
        HoldSource source;
        MappingAction action;
        HeldOutput::Holder holder;
    };

    // Follows `localization` and starts the output thread. Main thread, in construction.
    void start(LocalizationManager& localization);
    void run();  // the output thread
    // A tap's first half, with its lines: its down, posted on the calling thread; empty when this process
    // may not post input (nothing was pressed).
    std::optional<TapInProgress> startTap(const MappingAction& action);
    // Output thread: its second half, the rest of its hold, its up and its last lines.
    void finishTap(const TapInProgress& tap);
    // The action's modifiers, then its target; true when every down was posted.
    bool pressChord(const MappingAction& action, HeldOutput::Holder holder);
    // Its target, then its modifiers in reverse; empty when none of them was held any more.
    std::optional<bool> releaseChord(const MappingAction& action, HeldOutput::Holder holder);
    // Lets go of the holds `end` picks, with their lines. Caller's thread.
    void endHoldsWhere(const std::function<bool(const ActiveHold&)>& end);
    // Drops the pending taps `drop` picks and says how many went.
    void dropPendingLocked(const std::function<bool(const PendingTap&)>& drop) REQUIRES(m_mutex);
    // A press the full queue refuses.
    void refusePressLocked() REQUIRES(m_mutex);
    // The queue empty: the burst is over; the presses it lost that no line has told of yet.
    void endBurstLocked() REQUIRES(m_mutex);

    std::unique_ptr<HeldOutput> m_ownHeld;  // when made on a backend
    HeldOutput& m_held;                     // thread-safe by its contract
    // The interface language, mirrored from the main thread's LocalizationManager so that the output
    // thread names keys without touching it.
    std::atomic<AppLanguage> m_language;
    QMetaObject::Connection m_languageChanges;

    Mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PendingTap> m_pending GUARDED_BY(m_mutex);
    // A tap is in progress, from the moment a thread claims it (the output thread, or a caller with
    // nothing ahead) until its up has been posted; nothing else is posted as a tap meanwhile.
    bool m_tapping GUARDED_BY(m_mutex) = false;
    // The tap in progress whose down a caller has posted, for the output thread to finish.
    std::optional<TapInProgress> m_downPosted GUARDED_BY(m_mutex);
    bool m_burstReported GUARDED_BY(m_mutex) = false;      // the burst's first lost press has been told of
    std::size_t m_droppedInBurst GUARDED_BY(m_mutex) = 0;  // presses lost since then, not told of yet
    bool m_stopping GUARDED_BY(m_mutex) = false;

    std::mutex m_holdsMutex;  // guards m_holds; held while a hold begins or ends
    std::vector<ActiveHold> m_holds;
    std::thread m_thread;  // started last, joined first
};
