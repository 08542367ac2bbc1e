#pragma once

#include "model/AppLanguage.h"
#include "model/KeyboardKey.h"
#include "output/HeldOutput.h"

#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class InputOutput;
class LocalizationManager;

// The program's keyboard output: one tap (key down, 50 ms, key up) per pressKey(). Taps run on one
// serial output thread of the simulator's own, strictly in order and never overlapping, so pressKey()
// returns at once and the main thread never sleeps. The application owns one instance for its whole run.
//
// The queue is bounded: a press that would wait more than about a second behind the taps before it is
// dropped, and one line per burst says how many were. Pending taps (never the tap in progress, whose
// key-up always follows its key-down) are dropped when mapping goes off, when the controller that asked
// for them goes, and at destruction. What is held down goes through held(), which can let go of
// everything at once (a signal, the exit).
//
// Threads: construct and destroy on the main thread (the simulator follows `localization` there);
// everything else from any thread. The output thread is the only one that posts taps.
class KeyboardSimulator {
public:
    // Who asked for a tap (the controller's profile), so that its going drops only its own taps.
    using TapSource = const void*;

    // A press waits at most about this long behind the taps queued before it.
    static constexpr std::chrono::milliseconds kMaxWait{1000};
    // A tap holds the key at least this long: applications that sample the keyboard need to see it down.
    static constexpr std::chrono::milliseconds kHold{50};

    // `localization` names the keys in the tap lines; it must outlive the simulator.
    KeyboardSimulator(InputOutput& output, LocalizationManager& localization);
    // Drops the pending taps and completes the one in progress (down and up) before it returns.
    ~KeyboardSimulator();
    KeyboardSimulator(const KeyboardSimulator&) = delete;
    KeyboardSimulator& operator=(const KeyboardSimulator&) = delete;

    // May this process post input? Asked with the prompt option.
    bool checkAccessibilityPermission();
    // Queues one tap, or drops it when the queue holds a second's worth of taps already.
    void pressKey(KeyboardKey key, TapSource source = nullptr);
    // Drops the taps not yet started: all of them, or those `source` asked for.
    void dropPendingTaps();
    void dropPendingTaps(TapSource source);
    // Blocks until every requested tap has completed.
    void waitUntilIdle();

    // Everything the simulator holds down now.
    HeldOutput& held() { return m_held; }

private:
    struct PendingTap {
        KeyboardKey key;
        TapSource source;
    };

    void run();                 // the output thread
    void tap(KeyboardKey key);  // output thread: one whole tap with its lines
    // m_mutex held: drops the pending taps `drop` picks and says how many went.
    void dropPendingLocked(const std::function<bool(const PendingTap&)>& drop);

    InputOutput& m_output;  // thread-safe by its contract
    HeldOutput m_held;
    // The interface language, mirrored from the main thread's LocalizationManager so that the output
    // thread names keys without touching it.
    std::atomic<AppLanguage> m_language;
    QMetaObject::Connection m_languageChanges;

    std::mutex m_mutex;  // guards m_pending, m_tapping, m_droppedInBurst and m_stopping
    std::condition_variable m_changed;
    std::deque<PendingTap> m_pending;
    bool m_tapping = false;
    std::size_t m_droppedInBurst = 0;  // presses dropped since the queue was last empty
    bool m_stopping = false;
    std::thread m_thread;  // started last, joined first
};
