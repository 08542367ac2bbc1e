#pragma once

#include "interfaces/FileSystemProbe.h"

// File existence through QFileInfo.
class QtFileSystemProbe final : public FileSystemProbe {
public:
    bool exists(const QString& path) const override;
};
