#include "platform/qt/QtFileSystemProbe.h"

#include <QFileInfo>

bool QtFileSystemProbe::exists(const QString& path) const {
    return QFileInfo::exists(path);
}
