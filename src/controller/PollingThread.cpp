#include "controller/PollingThread.h"

PollingThread::PollingThread(std::chrono::milliseconds period, std::function<void()> tick)
    : m_thread([this, period, tick = std::move(tick)] { run(period, tick); }) {}

PollingThread::~PollingThread() {
    stop();
}

void PollingThread::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PollingThread::run(std::chrono::milliseconds period, const std::function<void()>& tick) {
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
                return;
            }
        }
        tick();
        next += period;
        // After a stall (a suspended machine), resume the rhythm from now instead of catching up.
        const auto now = std::chrono::steady_clock::now();
        if (next < now) {
            next = now;
        }
    }
}
