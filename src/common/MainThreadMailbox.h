#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Blocks handed from worker threads to the thread that owns the mailbox (the main thread), run there in
// the order posted. Like postToMain, but the hand-over goes through a std::mutex that ThreadSanitizer
// sees: Qt's own queue is built on futexes inside an uninstrumented library, so blocks posted through it
// from another thread read as data races. If the mailbox is destroyed first, the blocks still waiting
// never run.
//
// post() from any thread; construct, destroy and run on the owning thread.
class MainThreadMailbox final : public QObject {
public:
    using QObject::QObject;

    void post(std::function<void()> block) {
        QEvent* wakeUp = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_blocks.push_back(std::move(block));
            // Made under the lock, so the owner's lock in event() orders it before the owner reads it.
            wakeUp = new QEvent(kType);
        }
        QCoreApplication::postEvent(this, wakeUp);
    }

protected:
    bool event(QEvent* event) override {
        std::unique_lock lock(m_mutex);
        if (event->type() != kType) {
            lock.unlock();
            return QObject::event(event);
        }
        std::function<void()> block = std::move(m_blocks.front());
        m_blocks.pop_front();
        lock.unlock();
        block();
        return true;
    }

private:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x5a4d);

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_blocks;  // guarded by m_mutex
};
