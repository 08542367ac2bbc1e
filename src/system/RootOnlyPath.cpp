#include "system/RootOnlyPath.h"

#include "system/SystemMessages.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace msg = system_messages;

namespace {

// Why `path` itself (not the folders above it) is not root's alone; empty when it is.
QString refusalOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return msg::pathNotChecked(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(status.st_mode)) {
        return msg::pathIsSymlink(path);
    }
    if (status.st_uid != 0) {
        return msg::pathNotOwnedByRoot(path, status.st_uid);
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return msg::pathWritableByOthers(path);
    }
    return {};
}

}  // namespace

RootOnlyPath RootOnlyPath::check(const QString& path) {
    RootOnlyPath result{QFileInfo(path).canonicalFilePath(), {}};
    if (result.resolved.isEmpty()) {
        result.refusal = msg::pathNotResolved(path);
        return result;
    }
    // From the file up: the part nearest to it is the one named.
    for (QString part = result.resolved;; part = QFileInfo(part).path()) {
        result.refusal = refusalOf(part);
        if (!result.refusal.isEmpty() || part == QLatin1String("/")) {
            return result;
        }
    }
}
