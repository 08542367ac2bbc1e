#include "controller/EventLog.h"

#include "controller/EventLogText.h"
#include "platform/MainQueue.h"
#include "platform/PrintLine.h"

void EventLog::add(const QString& message) {
    const QString entry = logEntry(message);
    printLine(entry);
    postToMain(this, [this, entry] {
        m_entries.prepend(entry);
        if (m_entries.size() > kCapacity) {
            m_entries.resize(kCapacity);
        }
        emit changed();
    });
}
