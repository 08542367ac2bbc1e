#pragma once

#include "interfaces/FileSystemProbe.h"

#include <QSet>

// A file system in which exactly `paths` exist (none unless the test adds some).
class FakeFileSystemProbe final : public FileSystemProbe {
public:
    bool exists(const QString& path) const override { return paths.contains(path); }
    QSet<QString> paths;
};
