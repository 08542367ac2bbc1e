#pragma once

#include "model/AppLanguage.h"
#include "model/KeyboardKey.h"

#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class InputOutput;
class LocalizationManager;

// The program's keyboard output: one tap (key down, 50 ms, key up) per pressKey(). Taps run on one
// serial output thread of the simulator's own, strictly in order and never overlapping, so pressKey()
// returns at once and the main thread never sleeps. The application owns one instance for its whole run.
//
// Threads: construct and destroy on the main thread (the simulator follows `localization` there);
// pressKey(), checkAccessibilityPermission() and waitUntilIdle() from any thread. The output thread is
// the only one that posts keys.
class KeyboardSimulator {
public:
    // `localization` names the keys in the tap lines; it must outlive the simulator.
    KeyboardSimulator(InputOutput& output, LocalizationManager& localization);
    // Completes every tap already requested (down and up) before it returns.
    ~KeyboardSimulator();
    KeyboardSimulator(const KeyboardSimulator&) = delete;
    KeyboardSimulator& operator=(const KeyboardSimulator&) = delete;

    // May this process post input? Asked with the prompt option. Any thread.
    bool checkAccessibilityPermission();
    // Queues one tap. Any thread.
    void pressKey(KeyboardKey key);
    // Blocks until every requested tap has completed.
    void waitUntilIdle();

private:
    void run();                 // the output thread
    void tap(KeyboardKey key);  // output thread: one whole tap with its lines

    InputOutput& m_output;  // thread-safe by its contract
    // The interface language, mirrored from the main thread's LocalizationManager so that the output
    // thread names keys without touching it.
    std::atomic<AppLanguage> m_language;
    QMetaObject::Connection m_languageChanges;

    std::mutex m_mutex;  // guards m_pending, m_tapping and m_stopping
    std::condition_variable m_changed;
    std::deque<KeyboardKey> m_pending;
    bool m_tapping = false;
    bool m_stopping = false;
    std::thread m_thread;  // started last, joined first
};
