#pragma once

#include <QString>

// Every line the mapping store prints, in one place.
namespace store_messages {

// `keptUnder` is empty when the kept copy could not be written: the stored value is then still as it was.
inline QString unreadableMappingsKept(const QString& error, const QString& keptUnder) {
    if (keptUnder.isEmpty()) {
        return QStringLiteral(
                   "⚠️  无法读取已保存的按键映射 "
                   "(%1)，原数据仍在设置文件中，改用默认映射")
            .arg(error);
    }
    return QStringLiteral(
               "⚠️  无法读取已保存的按键映射 (%1)，原数据已保存到 "
               "%2，改用默认映射")
        .arg(error, keptUnder);
}
inline QString unreadableMouseMappingsKept(const QString& error, const QString& keptUnder) {
    const QString kept = keptUnder.isEmpty() ? QStringLiteral("原数据仍在设置文件中")
                                             : QStringLiteral("原数据已保存到 %1").arg(keptUnder);
    return QStringLiteral(
               "⚠️  无法读取已保存的鼠标映射 "
               "(%1)，%2，这些按钮暂无映射，按键映射不变")
        .arg(error, kept);
}
// A record read as a plain tap of its target: "buttonX → c".
inline QString degradedMapping(const QString& button, const QString& target) {
    return QStringLiteral(
               "⚠️  映射 %1 → %2 含本版本不认识的设置，按单击 %2 "
               "处理，原设置保存时保留")
        .arg(button, target);
}
// `target`: the raw value of what a press of the button sends.
inline QString mappedInBothDocuments(const QString& button, const QString& target) {
    return QStringLiteral(
               "⚠️  %1 同时有按键映射和鼠标映射，按下时用列表中靠后的 %2")
        .arg(button, target);
}
// A save of a change the user made.
inline QString saveFailed(const QString& location) {
    return QStringLiteral("❌ 按键映射保存失败: 无法写入 %1，更改只保留到程序退出").arg(location);
}
// A save the loading made (the defaults in place of what could not be used): the stored mappings are as they
// were.
inline QString loadedListNotSaved(const QString& location) {
    return QStringLiteral("❌ 按键映射保存失败: 无法写入 %1，已保存的映射未改动，当前映射只用到程序退出")
        .arg(location);
}

}  // namespace store_messages
