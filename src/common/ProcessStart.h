#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

#include <sys/types.h>

// When a process started, in clock ticks since boot (field 22 of /proc/<pid>/stat): with the process id it
// names one process for the life of the system, where an id alone is reused. Empty when no such process
// runs. Any thread.
inline std::optional<std::uint64_t> processStartTime(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray line = stat.read(4096);
    // The command name, field 2, is in parentheses and may hold spaces and parentheses of its own.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    // Fields from 3 on: the start time, field 22, is the twentieth of them.
    constexpr qsizetype kStartTime = 22 - 3;
    if (fields.size() <= kStartTime) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong started = fields[kStartTime].toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(started) : std::nullopt;
}
