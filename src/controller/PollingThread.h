#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A repeating timer on a thread of its own: `tick` runs at once and then every `period` on a precise
// schedule (sleep_until), one tick after another, never overlapping. Created and stopped on one thread
// (the main thread); the ticks run on the polling thread.
class PollingThread {
public:
    PollingThread(std::chrono::milliseconds period, std::function<void()> tick);
    // stop().
    ~PollingThread();
    PollingThread(const PollingThread&) = delete;
    PollingThread& operator=(const PollingThread&) = delete;

    // No tick starts after this; a tick already running completes first. Joins the thread.
    void stop();

private:
    void run(std::chrono::milliseconds period, const std::function<void()>& tick);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;  // guarded by m_mutex
    std::thread m_thread;
};
