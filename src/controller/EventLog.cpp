#include "controller/EventLog.h"

#include "controller/EventLogText.h"
#include "platform/PrintLine.h"

void EventLog::add(const QString& message) {
    const QString entry = logEntry(message);
    std::lock_guard lock(m_writing);
    printLine(entry);
    m_mainQueue.post([this, entry] {
        m_entries.prepend(entry);
        if (m_entries.size() > kCapacity) {
            m_entries.resize(kCapacity);
        }
        emit changed();
    });
}
