#pragma once

#include <QString>
#include <QStringList>

class FileSystemProbe;

// Where the Xbox controller driver shows itself on Linux, in the order tested: the xpad kernel driver
// loaded, an xpad module file for the running kernel `kernelRelease` (uname -r), or the xpadneo driver
// loaded.
QStringList xboxDriverPaths(const QString& kernelRelease);

// True when one of those paths exists; stops at the first.
bool isXboxDriverInstalled(const FileSystemProbe& files, const QString& kernelRelease);
