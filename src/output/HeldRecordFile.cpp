#include "output/HeldRecordFile.h"

#include "output/HeldRecord.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The record's folder, made private if it is not there: false (with why) when what is there is not a
// folder of the user's own that only the user may write.
bool ensurePrivateFolder(const QByteArray& folder, QString* why) {
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        *why = errorText(errno);
        return false;
    }
    struct stat status {};
    if (lstat(folder.constData(), &status) != 0) {
        *why = errorText(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *why = QStringLiteral("%1 不是当前用户私有的文件夹").arg(QFile::decodeName(folder));
        return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

}  // namespace

HeldRecordFile::HeldRecordFile(QString runtimeDirectory, QString display)
    : m_folder(QDir(runtimeDirectory).filePath(QStringLiteral("zandrel"))),
      m_display(std::move(display)),
      m_path(QDir(m_folder).filePath(QStringLiteral("held-%1.json").arg(m_display))) {}

std::optional<HeldRecordFile> HeldRecordFile::forThisSession() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString display = qEnvironmentVariable("DISPLAY");
    if (runtime.isEmpty() || display.isEmpty()) {
        return std::nullopt;
    }
    return HeldRecordFile(runtime, normalisedDisplay(display));
}

HeldRecordFile::Read HeldRecordFile::read() const {
    using Outcome = Read::Outcome;
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {Outcome::missing, {}, {}};
        }
        return {Outcome::refused, {}, errno == ELOOP ? QStringLiteral("是符号链接") : errorText(errno)};
    }
    Read result{Outcome::refused, {}, {}};
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        result.why = errorText(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result.why = QStringLiteral("不是普通文件");
    } else if (status.st_uid != geteuid()) {
        result.why = QStringLiteral("不属于当前用户");
    } else if (status.st_size > HeldRecord::kMaxBytes) {
        result.why = QStringLiteral("超过 %1 字节").arg(HeldRecord::kMaxBytes);
    } else {
        // One more byte than a record may have: a file that grew since fstat is still found too large.
        QByteArray bytes(HeldRecord::kMaxBytes + 1, Qt::Uninitialized);
        ssize_t got = -1;
        do {
            got = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            result.why = errorText(errno);
        } else {
            bytes.truncate(got);
            result = {Outcome::read, bytes, {}};
        }
    }
    close(fd);
    return result;
}

bool HeldRecordFile::write(const QByteArray& bytes, QString* why) const {
    if (!ensurePrivateFolder(QFile::encodeName(m_folder), why)) {
        return false;
    }
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray temporary = path + ".tmp";
    // A temporary that a write cut short left behind is ours to replace; a link there is removed, never
    // followed.
    unlink(temporary.constData());
    const int fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = errorText(errno);
        return false;
    }
    const bool wrote = writeAll(fd, bytes);
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!wrote || !closed || rename(temporary.constData(), path.constData()) != 0) {
        *why = errorText(wrote && closed ? errno : writeError);
        unlink(temporary.constData());
        return false;
    }
    return true;
}

void HeldRecordFile::remove() const {
    unlink(QFile::encodeName(m_path).constData());
}
