#include "system/HotkeyManager.h"

#include "system/FourCharCode.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The model's key whose macOS virtual key code is `code`.
KeyboardKey keyWithCode(std::uint32_t code) {
    const auto* found =
        std::ranges::find_if(kAllKeyboardKeys, [code](KeyboardKey key) { return keyCode(key) == code; });
    Q_ASSERT(found != kAllKeyboardKeys.end());
    return *found;
}

void printLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

HotkeyManager::HotkeyManager(HotkeyService& service, QObject* parent) : QObject(parent), m_service(service) {
    m_service.setOutcomeHandler(
        [this](int status, const QString& trigger) { reportOutcome(status, trigger); });
}

HotkeyManager::~HotkeyManager() {
    unregisterHotkey();
    m_service.setOutcomeHandler(nullptr);
}

void HotkeyManager::registerHotkey(std::function<void()> action) {
    m_toggleAction = std::move(action);
    const HotkeyIdentity identity{static_cast<std::uint32_t>(fourCharCodeValue(QStringLiteral("ZNDL"))), 1};
    const int status = m_service.registerHotkey(keyWithCode(defaultKeyCode), defaultModifiers, identity,
                                                [this] { hotkeyPressed(); });
    if (status != hotkeyPendingStatus) {
        reportOutcome(status, QString());
    }
}

void HotkeyManager::reportOutcome(int status, const QString& trigger) {
    m_isRegistered = status == 0;
    if (m_isRegistered) {
        printLine(QStringLiteral("✅ 热键已注册: %1")
                      .arg(trigger.isEmpty() ? QStringLiteral("Super + Shift + M") : trigger));
    } else if (status == hotkeyUnavailableStatus || status == hotkeyUnassignedStatus) {
        // Where the desktop gives no hot key, its own keyboard settings can run the control command.
        printLine(QStringLiteral("❌ 热键注册失败: %1 (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel "
                                 "--toggle 绑定到一个快捷键)")
                      .arg(status));
    } else {
        printLine(QStringLiteral("❌ 热键注册失败: %1").arg(status));
    }
}

void HotkeyManager::unregisterHotkey() {
    if (!m_isRegistered) {
        return;
    }
    m_service.unregisterHotkey();
    m_isRegistered = false;
    printLine(QStringLiteral("🔓 热键已注销"));
}

void HotkeyManager::hotkeyPressed() {
    // A copy: the action may register the hot key again, replacing the stored one while it runs.
    if (const std::function<void()> action = m_toggleAction) {
        action();
    }
}
