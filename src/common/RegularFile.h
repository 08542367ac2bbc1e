#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What readRegularFile() found at a path.
struct RegularFileRead {
    enum class Outcome {
        read,        // a regular file (or a link to one): `bytes` holds all of it
        missing,     // nothing there (also a link that leads nowhere, a path through a file)
        notRegular,  // a FIFO, a device (a link to /dev/zero), a directory or a socket: not read
        failed,      // there, but it could not be read: `error` says why
    };
    Outcome outcome = Outcome::missing;
    QByteArray bytes;
    QString error;
};

// Reads a whole file, following links, and only a regular file: opening never waits (O_NONBLOCK, so a
// FIFO without a writer cannot hold the caller), and what is not a regular file is reported, never read,
// so a device cannot feed endless bytes. The type is checked on the file opened, not on the path, so
// nothing can be swapped in between. Any thread.
inline RegularFileRead readRegularFile(const QString& path) {
    using Outcome = RegularFileRead::Outcome;
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR: a part of the path is a file, so nothing can be there.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {Outcome::missing, {}, {}};
        }
        return {Outcome::failed, {}, QString::fromLocal8Bit(std::strerror(errno))};
    }
    RegularFileRead result{Outcome::read, {}, {}};
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        result = {Outcome::failed, {}, QString::fromLocal8Bit(std::strerror(errno))};
    } else if (!S_ISREG(status.st_mode)) {
        result.outcome = Outcome::notRegular;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                result.bytes.append(buffer, got);
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                result = {Outcome::failed, {}, QString::fromLocal8Bit(std::strerror(errno))};
                break;
            }
        }
    }
    close(fd);
    return result;
}
