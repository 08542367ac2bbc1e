#pragma once

#include <QString>

#include <string>

// Every line the application itself prints, in one place. Texts from the C library (strerror) pass
// through as bytes.
namespace app_messages {

inline std::string signalReceived(const char* signalName) {
    return std::string("🛑 收到 ") + signalName + "，正在退出";
}
// A second ending signal while the program ends, and Ctrl-Z: what was held is let go of first.
inline std::string dyingReleased(const char* signalName) {
    return std::string("🛑 再次收到 ") + signalName + "，松开按住的按键后立即退出";
}
inline std::string stoppingReleased(const char* signalName) {
    return std::string("⏸️ 收到 ") + signalName + "，松开按住的按键后暂停";
}
// `display`: the X display's name ($DISPLAY).
inline QString displayLost(const QString& display) {
    return QStringLiteral("🛑 与 X 显示 %1 的连接已断开，正在退出").arg(display);
}
inline std::string signalsNotWatched(const char* reason) {
    return std::string("⚠️ 无法监听退出信号: ") + reason;
}
inline QString inputOutputChosen(const QString& backend, const QString& detail) {
    return QStringLiteral("🖥️  输入输出: %1 (%2)").arg(backend, detail);
}
// The output moved to another backend while the program runs.
inline QString inputOutputSwitched(const QString& backend, const QString& detail, const QString& previous) {
    return QStringLiteral("🖥️  输入输出: 已切换到 %1 (%2), 无需重新启动; 之前是 %3")
        .arg(backend, detail, previous);
}
inline QString inputOutputNotSwitched(const QString& node, const QString& backend) {
    return QStringLiteral("⚠️ %1 已可写, 但无法创建虚拟设备: 输入输出仍是 %2")
        .arg(node, backend);
}

// Neither variable names a display that accepts a connection (either may be empty).
inline QString noDisplay(const QString& display, const QString& waylandDisplay) {
    return QStringLiteral(
               "❌ 没有可用的显示器 (DISPLAY=%1, WAYLAND_DISPLAY=%2): 无法打开窗口; "
               "在没有桌面的机器上, scripts/run 会先启动一个 Xvfb")
        .arg(display, waylandDisplay);
}

// One instance per session.
inline QString alreadyRunningShown() {
    return QStringLiteral("💡 Zandrel 已在运行: 已显示它的窗口");
}
inline QString alreadyRunning() {
    return QStringLiteral("💡 Zandrel 已在运行");
}
inline QString alreadyRunningWithoutBus(const QString& lockFile) {
    return QStringLiteral("💡 Zandrel 已在运行 (锁文件 %1; 没有 D-Bus 会话总线, 无法显示它的窗口)")
        .arg(lockFile);
}
inline QString busNameNotClaimed(const QString& reason) {
    return QStringLiteral("⚠️ 无法在会话总线上登记 Zandrel: %1; 改用锁文件").arg(reason);
}
// `where`: the lock file, or the variable that gives its folder.
inline QString instanceNotChecked(const QString& where) {
    return QStringLiteral("⚠️ 无法使用锁文件 (%1): 不检查是否已有 Zandrel 在运行")
        .arg(where);
}

// The command line.
inline QString noInstance() {
    return QStringLiteral("❌ Zandrel 没有在运行");
}
inline QString noSessionBus() {
    return QStringLiteral("❌ 没有 D-Bus 会话总线: 无法联系正在运行的 Zandrel");
}
inline QString controlFailed(const QString& reason) {
    return QStringLiteral("❌ 无法联系正在运行的 Zandrel: %1").arg(reason);
}
inline QString instanceEndedMeanwhile() {
    return QStringLiteral("它刚刚退出了");
}
inline QString notEndedInTime(int seconds) {
    return QStringLiteral("⚠️ Zandrel 已收到退出请求, 但 %1 秒内没有结束").arg(seconds);
}
inline QString mappingStatus(bool enabled) {
    return enabled ? QStringLiteral("✅ 按键映射: 开启") : QStringLiteral("⏸️ 按键映射: 关闭");
}
// `name`: the controller's name with control characters replaced; empty when none is attached.
inline QString controllerStatus(const QString& name) {
    return name.isEmpty() ? QStringLiteral("🎮 手柄: 未连接") : QStringLiteral("🎮 手柄: %1").arg(name);
}
inline QString autostartOn(const QString& path) {
    return QStringLiteral("✅ 已开启登录时自动启动 (菜单栏模式): %1").arg(path);
}
inline QString autostartOff(const QString& path) {
    return QStringLiteral("✅ 已关闭登录时自动启动: %1 已不存在").arg(path);
}
inline QString autostartNotWritten(const QString& path, const QString& reason) {
    return QStringLiteral("❌ 无法写入自动启动文件 %1: %2").arg(path, reason);
}
inline QString autostartNotRemoved(const QString& path, const QString& reason) {
    return QStringLiteral("❌ 无法删除自动启动文件 %1: %2").arg(path, reason);
}

}  // namespace app_messages
