#pragma once

#include <QString>

// File existence, for the driver check.
class FileSystemProbe {
public:
    virtual ~FileSystemProbe() = default;
    // True when a file or directory exists at `path`.
    virtual bool exists(const QString& path) const = 0;
};
