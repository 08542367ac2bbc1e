#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Watches for a device node to become writable by this process, such as /dev/uinput after its udev rule
// has been installed and applied: inotify on the node's folder (QFileSystemWatcher) reports the node being
// created and its mode or access list changing, and each report checks access(2) again. Main thread: made,
// started and destroyed there, and its signal is emitted there.
class WritableNodeWatch : public QObject {
    Q_OBJECT

public:
    explicit WritableNodeWatch(QString nodePath, QObject* parent = nullptr);

    // Starts watching; becameWritable() follows at once (queued) when the node is writable already. False,
    // after a diagnostic line, when the folder cannot be watched.
    bool start();
    bool isWatching() const { return !m_watcher.directories().isEmpty(); }
    const QString& nodePath() const { return m_nodePath; }

    // Whether this process may open `path` for writing now.
    static bool isWritable(const QString& path);

signals:
    // The node is writable; the watch has stopped. Emitted once per start().
    void becameWritable();

private:
    void check();

    QString m_nodePath;
    QFileSystemWatcher m_watcher;
};
