#include "controller/XboxDriverCheck.h"

#include "interfaces/FileSystemProbe.h"

#include <algorithm>

QStringList xboxDriverPaths(const QString& kernelRelease) {
    const QString module =
        QStringLiteral("/lib/modules/%1/kernel/drivers/input/joystick/xpad.ko").arg(kernelRelease);
    return {
        QStringLiteral("/sys/module/xpad"),
        module,
        module + QStringLiteral(".xz"),
        module + QStringLiteral(".zst"),
        QStringLiteral("/sys/module/hid_xpadneo"),
    };
}

bool isXboxDriverInstalled(const FileSystemProbe& files, const QString& kernelRelease) {
    const QStringList paths = xboxDriverPaths(kernelRelease);
    return std::any_of(paths.begin(), paths.end(), [&](const QString& path) { return files.exists(path); });
}
