#include "controller/EventLog.h"

#include "common/MainQueue.h"
#include "common/PrintLine.h"
#include "controller/EventLogText.h"

QString EventLog::write(const QString& message) {
    // The stamp too under the lock: the C library's time-zone state that it reads is guarded by a lock
    // of the library's own, which ThreadSanitizer cannot see.
    MutexLock lock(m_writing);
    const QString entry = logEntry(message);
    printLine(entry);
    return entry;
}

void EventLog::keep(const QString& entry) {
    m_entries.prepend(entry);
    if (m_entries.size() > kCapacity) {
        m_entries.resize(kCapacity);
    }
    emit changed();
}

void EventLog::add(const QString& message) {
    postToMain(this, [this, entry = write(message)] { keep(entry); });
}
