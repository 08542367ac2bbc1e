#pragma once

#include <QString>

// Every line the mapping store prints, in one place.
namespace store_messages {

inline QString unreadableMappingsKept(const QString& error, const QString& keptUnder) {
    return QStringLiteral(
               "⚠️  无法读取已保存的按键映射 (%1)，原数据已保存到 "
               "%2，改用默认映射")
        .arg(error, keptUnder);
}
inline QString saveFailed(const QString& location) {
    return QStringLiteral("❌ 按键映射保存失败: 无法写入 %1，更改只保留到程序退出").arg(location);
}

}  // namespace store_messages
