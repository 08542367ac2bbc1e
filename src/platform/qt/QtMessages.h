#pragma once

#include <QString>

// Every line the Qt backend prints, in one place.
namespace qt_messages {

inline QString settingsFileUnparsable(const QString& path, const QString& keptAs) {
    return QStringLiteral("⚠️  设置文件无法解析: ") + path +
           (keptAs.isEmpty() ? QStringLiteral("，无法另存原文件")
                             : QStringLiteral("，原文件已另存为 ") + keptAs);
}
inline QString settingsFileNotRegular(const QString& path) {
    return QStringLiteral(
               "⚠️  设置文件不是普通文件: %1，不读取也不写入，改用默认设置")
        .arg(path);
}
inline QString noTemporaryDirectory(const QString& where) {
    return QStringLiteral("无法在 %1 建立临时文件").arg(where);
}
inline QString settingsFileUnreadable(const QString& path, const QString& error) {
    return QStringLiteral("⚠️  无法读取设置文件 %1: %2，不写入，改用默认设置")
        .arg(path, error);
}

}  // namespace qt_messages
