#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A repeating timer on a thread of its own: `tick` runs at once and then every `period` on a precise
// schedule (sleep_until), one tick after another, never overlapping. The 50 ms press poller and the 16 ms
// stick ticker both run on one.
//
// A tick that ends after the next one was due makes the next one run at once. How late it may end and the
// ticks still keep to their grid is `keepGridWithin`: later than that, the grid starts afresh from now
// instead of firing catch-up ticks (after a suspended machine, a stopped debugger).
//
// Threads: construct, stop() and destroy on one thread (the main thread); `tick` runs on the periodic
// thread only. m_mutex guards m_stopping.
class PeriodicThread {
public:
    struct Schedule {
        std::chrono::milliseconds period;
        std::chrono::milliseconds keepGridWithin{0};
        const char* threadName = nullptr;  // shown by ps and debuggers; at most 15 bytes
    };

    PeriodicThread(Schedule schedule, std::function<void()> tick)
        : m_thread([this, schedule, tick = std::move(tick)] { run(schedule, tick); }) {
        if (schedule.threadName) {
            pthread_setname_np(m_thread.native_handle(), schedule.threadName);
        }
    }
    // stop().
    ~PeriodicThread() { stop(); }
    PeriodicThread(const PeriodicThread&) = delete;
    PeriodicThread& operator=(const PeriodicThread&) = delete;

    // No tick starts after this; a tick already running completes first. Joins the thread.
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    void run(const Schedule& schedule, const std::function<void()>& tick) {
        auto next = Clock::now();
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                if (m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
                    return;
                }
            }
            tick();
            next += schedule.period;
            const auto now = Clock::now();
            if (now - next >= schedule.keepGridWithin) {
                next = now;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;  // guarded by m_mutex
    std::thread m_thread;     // declared last: started once the members above exist
};
