#include "output/HeldRecorder.h"

#include "common/PrintLine.h"
#include "output/HeldRecordMessages.h"

#include <utility>

HeldRecorder::HeldRecorder(HeldRecordFile file, HeldRecord::Owner owner)
    : m_file(std::move(file)), m_owner(owner), m_thread([this] { run(); }) {}

HeldRecorder::~HeldRecorder() {
    {
        MutexLock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void HeldRecorder::update(const std::vector<OutputTarget>& held) {
    {
        MutexLock lock(m_mutex);
        m_pending = held;
    }
    m_changed.notify_all();
}

void HeldRecorder::run() {
    MutexLock lock(m_mutex);
    for (;;) {
        while (!m_pending && !m_stopping) {
            lock.wait(m_changed);
        }
        if (!m_pending) {
            return;
        }
        const std::vector<OutputTarget> held = *std::exchange(m_pending, std::nullopt);
        lock.unlock();
        store(held);
        lock.lock();
    }
}

void HeldRecorder::store(const std::vector<OutputTarget>& held) {
    if (held.empty()) {
        m_file.remove();
        return;
    }
    QString why;
    if (!m_file.write(HeldRecord{m_owner, m_file.display(), held}.encode(), &why) && !m_failureReported) {
        // Once: the holds go on as before, only a SIGKILL would leave them without their record.
        m_failureReported = true;
        printLine(held_record_messages::notWritten(m_file.path(), why));
    }
}
