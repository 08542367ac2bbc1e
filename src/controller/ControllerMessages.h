#pragma once

#include <QString>

// Every line the controller manager writes to its event log, in one place. Button and key names are
// passed in already chosen by the interface language.
namespace controller_messages {

inline QString appStarted() {
    return QStringLiteral("🚀 应用启动");
}

// Discovery and attach.
inline QString scanFound(qsizetype count) {
    return QStringLiteral("🔍 检查手柄连接，发现 %1 个设备").arg(count);
}
inline QString noControllerFound() {
    return QStringLiteral("⚠️  未发现已连接的手柄");
}
inline QString controllerConnected() {
    return QStringLiteral("🎮 手柄已连接");
}
inline QString controllerDisconnected() {
    return QStringLiteral("🎮 手柄已断开");
}
inline QString backgroundEventsEnabled() {
    return QStringLiteral("🔥 已启用后台事件监听");
}
inline QString attached(const QString& name) {
    return QStringLiteral("✅ 成功连接手柄: ") + name;
}
inline QString productCategory(const QString& category) {
    return QStringLiteral("📊 产品类别: ") + category;
}
inline QString identifiedType(const QString& typeName) {
    return QStringLiteral("🎮 识别类型: ") + typeName;
}
inline QString extendedGamepadFound() {
    return QStringLiteral("✅ 检测到扩展手柄");
}
inline QString microGamepadFound() {
    return QStringLiteral("⚠️  检测到微型手柄（功能受限）");
}
inline QString standardGamepadFound() {
    return QStringLiteral("⚠️  检测到标准手柄（功能受限）");
}
inline QString configuringExtendedGamepad() {
    return QStringLiteral("🎮 配置扩展手柄按键监听");
}
inline QString notExtendedGamepad() {
    return QStringLiteral("❌ 无法配置按键监听：不是扩展手柄");
}
inline QString mayNeedDriver() {
    return QStringLiteral("💡 提示：某些手柄可能需要特殊驱动或设置");
}
inline QString settingUpHandlers() {
    return QStringLiteral("🔧 开始设置按键处理器...");
}
inline QString stickMouseConfigured() {
    return QStringLiteral("🖱️  摇杆鼠标控制器已配置");
}
inline QString buttonAHandlerInstalled() {
    return QStringLiteral("✅ A按钮处理器已设置");
}
inline QString buttonAEvent() {
    return QStringLiteral("🎮 [事件] A按钮按下");
}

// Dispatch.
inline QString mappingsCleared() {
    return QStringLiteral("🔄 已清空按键映射");
}
inline QString mappingsUpdated(qsizetype count) {
    return QStringLiteral("🔄 已更新 %1 个按键映射").arg(count);
}
inline QString pressed(const QString& button) {
    return QStringLiteral("🎮 按下: ") + button;
}
inline QString unmapped(const QString& button) {
    return QStringLiteral("⚠️  %1 未设置映射").arg(button);
}
inline QString mapped(const QString& button, const QString& key) {
    return QStringLiteral("⌨️  映射: %1 → %2").arg(button, key);
}
inline QString permissionMissing() {
    return QStringLiteral("❌ 权限状态: 未授权，无法发送按键");
}
inline QString permissionNeeded() {
    return QStringLiteral("❌ 需要辅助功能权限");
}
inline QString sending(const QString& button, const QString& key) {
    return QStringLiteral("⌨️  发送: %1 → %2").arg(button, key);
}
inline QString sent(const QString& button, const QString& key) {
    return QStringLiteral("✅ %1 → %2").arg(button, key);
}

// Polling.
inline QString pollingStarting() {
    return QStringLiteral("🔄 启动轻量级轮询模式（后台队列，50ms间隔）");
}
inline QString pollingStarted() {
    return QStringLiteral("✅ 轮询已启动（后台队列，降低 CPU 占用）");
}
inline QString polledPress(const QString& button) {
    return QStringLiteral("🎮 %1 按下").arg(button);
}

// Checks.
inline QString driverInstalled() {
    return QStringLiteral("✅ xpad 驱动已安装");
}
inline QString driverMissing() {
    return QStringLiteral("⚠️ 未检测到 xpad 驱动");
}
inline QString driverNeeded() {
    return QStringLiteral("💡 需要安装 xpad 才能使用 Xbox 手柄");
}
inline QString permissionGranted() {
    return QStringLiteral("🔐 辅助功能权限: ✅ 已授权");
}
inline QString permissionDenied() {
    return QStringLiteral("🔐 辅助功能权限: ❌ 未授权");
}
inline QString permissionLimited() {
    return QStringLiteral("🔐 辅助功能权限: ⚠️ 受限 (按键只送达 X11 (XWayland) 窗口)");
}

// The probe.
inline QString probeStarting() {
    return QStringLiteral("🎯 开始实时监测模式...");
}
inline QString probePrompt() {
    return QStringLiteral("📍 请按下任意手柄按钮...");
}
inline QString probeUnavailable() {
    return QStringLiteral("❌ 无法获取扩展手柄");
}
inline QString probeTimedOut() {
    return QStringLiteral("⏱️ 监测超时（10秒），未检测到按键");
}
inline QString probeDetectedA() {
    return QStringLiteral("🔴 检测到A按钮按下！");
}
inline QString probeDetectedB() {
    return QStringLiteral("🔴 检测到B按钮按下！");
}
inline QString probeDetectedX() {
    return QStringLiteral("🔴 检测到X按钮按下！");
}
inline QString probeDetectedY() {
    return QStringLiteral("🔴 检测到Y按钮按下！");
}
inline QString probeDetectedDpadUp() {
    return QStringLiteral("🔴 检测到方向键上按下！");
}

}  // namespace controller_messages
