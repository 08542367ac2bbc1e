#pragma once

#include "platform/MainThreadMailbox.h"

#include <QObject>
#include <QStringList>

#include <mutex>

// The controller manager's event log: every message is stamped with the time of day ("[time] message",
// EventLogText.h), written to standard output at once and kept in the list of the newest 20 entries,
// newest first. The list takes each entry in a block queued on the main thread, behind the blocks the
// adding thread queued before it, and then emits changed(); blocks still queued when the log is destroyed
// never run.
//
// Threads: add() from any thread; entries(), changed(), construction and destruction on the main thread.
// The list takes the entries in the order they were written out.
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
    std::mutex m_writing;  // one entry stamped, written and queued at a time
    MainThreadMailbox m_mainQueue;
    QStringList m_entries;  // main thread only
};
