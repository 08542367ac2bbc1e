#pragma once

#include <QObject>
#include <QStringList>

#include "common/Mutex.h"

// The controller manager's event log: every message is stamped with the time of day ("[time] message",
// EventLogText.h), written to standard output at once and kept in the list of the newest 20 entries,
// newest first. add() hands the entry to the list in a block queued on the main thread, behind the
// property writes the manager queued before it, and then emits changed(); blocks still queued when the log
// is destroyed never run. An entry written with write() joins the list when its writer keeps it.
//
// Threads: write() from any thread; everything else on the main thread.
class EventLog : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kCapacity = 20;

    using QObject::QObject;

    // Stamps the message, writes it out and returns the entry.
    QString write(const QString& message);
    // The entry joins the list now; changed().
    void keep(const QString& entry);
    // write(), then keep() in a queued block.
    void add(const QString& message);
    QStringList entries() const { return m_entries; }

signals:
    void changed();

private:
    Mutex m_writing;  // one entry stamped and written at a time
    QStringList m_entries;
};
