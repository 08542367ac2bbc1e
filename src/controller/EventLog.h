#pragma once

#include <QObject>
#include <QStringList>

// The controller manager's event log: every message is stamped with the time of day ("[time] message",
// EventLogText.h), written to standard output at once and kept in the list of the newest 20 entries,
// newest first. Main thread only. The list takes each entry in a block queued on the main thread, behind
// the property writes the manager queued before it, and then emits changed(); blocks still queued when the
// log is destroyed never run.
class EventLog : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kCapacity = 20;

    using QObject::QObject;

    void add(const QString& message);
    QStringList entries() const { return m_entries; }

signals:
    void changed();

private:
    QStringList m_entries;
};
