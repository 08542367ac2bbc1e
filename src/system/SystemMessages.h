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

// The one-step uinput set-up (FIX) and the /dev/uinput watch.
inline QString uinputSetupStarted(const QString& helper) {
    return QStringLiteral("🔧 正在通过 pkexec 以 root 运行 %1 (设置 uinput)").arg(helper);
}
inline QString uinputSetupDone(const QString& node) {
    return QStringLiteral("✅ uinput 已设置: %1 可写").arg(node);
}
// `reason`: one of the texts below.
inline QString uinputSetupFallback(const QString& reason) {
    return QStringLiteral("💡 无法一步设置 uinput: %1; 已打开手动设置的帮助页面").arg(reason);
}
inline QString uinputHelperMissing(const QString& helper) {
    return QStringLiteral("设置程序 %1 不存在").arg(helper);
}
// The helper is not root's alone, so whatever can change it would run as root: `why` is one of the
// path texts below (RootOnlyPath's).
inline QString uinputHelperNotRootOnly(const QString& helper, const QString& why) {
    return QStringLiteral(
               "不能以 root 运行设置程序 %1: %2 (设置程序和它上面的每一层文件夹都须归 root 所有, "
               "且组和其他用户不可写; 请从软件包或以 root 安装的位置运行 Zandrel)")
        .arg(helper, why);
}
inline QString pathNotResolved(const QString& path) {
    return QStringLiteral("%1 无法解析").arg(path);
}
inline QString pathNotChecked(const QString& path, const QString& error) {
    return QStringLiteral("无法检查 %1 (%2)").arg(path, error);
}
inline QString pathIsSymlink(const QString& path) {
    return QStringLiteral("%1 是符号链接").arg(path);
}
inline QString pathNotOwnedByRoot(const QString& path, uint uid) {
    return QStringLiteral("%1 的属主是 uid %2, 不是 root").arg(path, QString::number(uid));
}
inline QString pathWritableByOthers(const QString& path) {
    return QStringLiteral("%1 可被组或其他用户写入").arg(path);
}
inline QString noPkexec() {
    return QStringLiteral("没有 /usr/bin/pkexec (Debian 软件包 pkexec)");
}
inline QString pkexecNotStarted(const QString& reason) {
    return QStringLiteral("pkexec 无法启动: %1").arg(reason);
}
inline QString pkexecCrashed() {
    return QStringLiteral("pkexec 异常结束");
}
inline QString uinputSetupDismissed(int status) {
    return QStringLiteral("授权已取消, 或没有 polkit 认证代理 (pkexec 状态 %1)").arg(status);
}
inline QString uinputSetupNotAuthorized(int status) {
    return QStringLiteral("未获授权, 或没有 polkit 认证代理 (pkexec 状态 %1)").arg(status);
}
inline QString uinputHelperFailed(int status) {
    return QStringLiteral("设置程序有步骤失败 (状态 %1)").arg(status);
}
inline QString uinputStillNotWritable(const QString& node) {
    return QStringLiteral("设置已完成, 但 %1 对这个会话仍不可写 (不在座席上的会话得不到访问权)").arg(node);
}
inline QString nodeNotWatched(const QString& folder) {
    return QStringLiteral(
               "⚠️ 无法监视 %1: uinput 可用时不会自动切换输出, 需要重新启动")
        .arg(folder);
}

}  // namespace system_messages
