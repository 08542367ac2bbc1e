#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// Every line the keyboard simulator and the stick controller print, in one place.
namespace output_messages {

// Key taps (the output thread). The lines that name CGEvent and .cgSessionEventTap name the macOS events
// the program once posted; they stay word for word, whichever backend posts the key.
inline QString permissionNeeded() {
    return QStringLiteral("❌ 需要辅助功能权限才能模拟键盘按键");
}
inline QString tapStarting(const QString& key, std::uint16_t keyCode) {
    return QStringLiteral("🔧 开始发送键盘事件: %1 (keyCode=%2)").arg(key, QString::number(keyCode));
}
inline QString keyDownCreated() {
    return QStringLiteral("✅ CGEvent 按下事件创建成功");
}
inline QString keyDownPosted() {
    return QStringLiteral("✅ 已发送按键按下事件 (.cgSessionEventTap)");
}
inline QString keyDownFailed() {
    return QStringLiteral("❌ 无法创建 CGEvent 按下事件");
}
inline QString keyUpCreated() {
    return QStringLiteral("✅ CGEvent 释放事件创建成功");
}
inline QString keyUpPosted() {
    return QStringLiteral("✅ 已发送按键释放事件 (.cgSessionEventTap)");
}
inline QString keyUpFailed() {
    return QStringLiteral("❌ 无法创建 CGEvent 释放事件");
}
inline QString tapFinished() {
    return QStringLiteral("🏁 键盘事件发送完成");
}
// A tap of a mouse button (with its modifiers, if any): the lines that follow are a key tap's.
inline QString clickStarting(const QString& action) {
    return QStringLiteral("🖱️ 开始发送鼠标事件: %1").arg(action);
}
// A hold: down while its button is down. Its down and up lines are a tap's.
inline QString holdStarting(const QString& action) {
    return QStringLiteral("🔒 开始按住: %1").arg(action);
}
inline QString holdEnding(const QString& action) {
    return QStringLiteral("🔓 松开按住: %1").arg(action);
}
inline QString holdFinished() {
    return QStringLiteral("🏁 按住结束");
}
// A burst of presses faster than the taps: those that would have waited more than a second were dropped.
inline QString pressesDropped(std::size_t count) {
    return QStringLiteral("⚠️ 按得太快: %1 次按下排队超过 1 秒，已丢弃").arg(count);
}
// Mapping went off, the controller went or the program is ending: the taps not yet started were dropped.
inline QString pendingTapsDropped(std::size_t count) {
    return QStringLiteral("🗑️ 已丢弃 %1 个尚未发送的按键").arg(count);
}

// The stick controller. Numbers arrive already written, locale independent (see StickMath).
inline QString stickAlreadyRunning() {
    return QStringLiteral("⚠️ 摇杆滚动已经在运行");
}
inline QString stickStarted() {
    return QStringLiteral("✅ 启动摇杆触摸屏滚动控制");
}
inline QString stickSettings(const std::string& sensitivity, const std::string& deadzone) {
    return QStringLiteral("   灵敏度: %1, 死区: %2")
        .arg(QString::fromStdString(sensitivity), QString::fromStdString(deadzone));
}
inline QString stickStopped() {
    return QStringLiteral("🛑 停止摇杆触摸屏滚动控制");
}
inline QString stickWithoutController() {
    return QStringLiteral("⚠️ 摇杆控制: 没有手柄连接");
}
inline QString rightStickValues(const std::string& x, const std::string& y) {
    return QStringLiteral("🕹️ 右摇杆值: X=%1, Y=%2")
        .arg(QString::fromStdString(x), QString::fromStdString(y));
}
inline QString leftStickClicked() {
    return QStringLiteral("🖱️ 左摇杆按下: 产生点击事件");
}

}  // namespace output_messages
