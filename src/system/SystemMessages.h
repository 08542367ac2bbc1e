#pragma once

#include <QString>

// Every line the hot-key and menu-bar managers print, in one place. The status menu's own entries are
// built in MenuBarManager.cpp.
namespace system_messages {

inline QString hotkeyRegistered() {
    return QStringLiteral("✅ 热键已注册: Super + Shift + M");
}
inline QString hotkeyRegistrationFailed(int status) {
    return QStringLiteral("❌ 热键注册失败: %1").arg(status);
}
inline QString hotkeyUnregistered() {
    return QStringLiteral("🔓 热键已注销");
}
inline QString noSystemTray() {
    return QStringLiteral("⚠️ 桌面没有系统托盘，菜单栏模式未开启");
}

}  // namespace system_messages
