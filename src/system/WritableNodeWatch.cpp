#include "system/WritableNodeWatch.h"

#include "common/PrintLine.h"
#include "system/SystemMessages.h"

#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

WritableNodeWatch::WritableNodeWatch(QString nodePath, QObject* parent)
    : QObject(parent), m_nodePath(std::move(nodePath)) {
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &WritableNodeWatch::check);
}

bool WritableNodeWatch::start() {
    const QString folder = QFileInfo(m_nodePath).absolutePath();
    if (!isWatching() && !m_watcher.addPath(folder)) {
        printLine(system_messages::nodeNotWatched(folder));
        return false;
    }
    // The node may have become writable before the watch began.
    QTimer::singleShot(0, this, &WritableNodeWatch::check);
    return true;
}

bool WritableNodeWatch::isWritable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

void WritableNodeWatch::check() {
    if (!isWatching() || !isWritable(m_nodePath)) {
        return;
    }
    m_watcher.removePaths(m_watcher.directories());
    emit becameWritable();
}
