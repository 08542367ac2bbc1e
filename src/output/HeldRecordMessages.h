#pragma once

#include <QString>

// The lines of the record of what is held and of letting go of what a killed Zandrel left down.
namespace held_record_messages {

inline QString notWritten(const QString& path, const QString& why) {
    return QStringLiteral("⚠️ 无法写入按住记录 %1: %2").arg(path, why);
}
inline QString ignored(const QString& path, const QString& why) {
    return QStringLiteral("⚠️ 已忽略按住记录 %1: %2").arg(path, why);
}
// A Zandrel that ended without letting go (SIGKILL): what of its holds was still down, now up.
inline QString released(const QString& names) {
    return QStringLiteral("🔓 上次未正常退出, 已松开仍按住的: %1").arg(names);
}
// zandrel --release while the Zandrel that wrote the record runs: its holds are its own to end.
inline QString ownerRunning(qint64 pid) {
    return QStringLiteral("💡 Zandrel 正在运行 (进程 %1), 它按住的由它自己松开: 未做改动").arg(pid);
}
inline QString noDisplay() {
    return QStringLiteral("❌ 没有 X 显示 (DISPLAY 未设置): 无法松开按键");
}
inline QString displayNotOpened(const QString& display) {
    return QStringLiteral("❌ 无法打开带 XTEST 的 X 显示 %1: 未松开按键").arg(display);
}

}  // namespace held_record_messages
