#pragma once

#include <QString>

// Every line the hot-key and menu-bar managers print, in one place. The status menu's own entries are
// built in MenuBarManager.cpp.
namespace system_messages {

// `trigger`: the combination as the desktop reports it, when it does.
inline QString hotkeyRegistered(const QString& trigger = QString()) {
    return QStringLiteral("✅ 热键已注册: %1")
        .arg(trigger.isEmpty() ? QStringLiteral("Super + Shift + M") : trigger);
}
inline QString hotkeyRegistrationFailed(int status) {
    return QStringLiteral("❌ 热键注册失败: %1").arg(status);
}
// Where the desktop gives no hot key, its own keyboard settings can run the control command.
inline QString noGlobalHotkey(int status) {
    return QStringLiteral(
               "❌ 热键注册失败: %1 (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel --toggle "
               "绑定到一个快捷键)")
        .arg(status);
}
inline QString hotkeyUnregistered() {
    return QStringLiteral("🔓 热键已注销");
}
inline QString taskbarEntryStays() {
    return QStringLiteral("💡 这个桌面 (Wayland) 不支持把窗口移出任务栏: 任务栏条目保留, 托盘图标已显示");
}
inline QString noSystemTray() {
    return QStringLiteral("⚠️ 桌面没有系统托盘，菜单栏模式未开启");
}

}  // namespace system_messages
