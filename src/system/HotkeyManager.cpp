#include "system/HotkeyManager.h"

#include "common/PrintLine.h"
#include "system/FourCharCode.h"
#include "system/SystemMessages.h"

#include <algorithm>
#include <utility>

namespace {

// The model's key whose macOS virtual key code is `code`.
KeyboardKey keyWithCode(std::uint32_t code) {
    const auto* found =
        std::ranges::find_if(kAllKeyboardKeys, [code](KeyboardKey key) { return keyCode(key) == code; });
    Q_ASSERT(found != kAllKeyboardKeys.end());
    return *found;
}

// The hot-key service's bits of a set of modifier keys.
std::uint32_t hotkeyModifiers(KeyModifiers modifiers) {
    std::uint32_t bits = 0;
    bits |= modifiers.contains(KeyModifier::ctrl) ? HotkeyModifier::control : 0;
    bits |= modifiers.contains(KeyModifier::shift) ? HotkeyModifier::shift : 0;
    bits |= modifiers.contains(KeyModifier::alt) ? HotkeyModifier::option : 0;
    bits |= modifiers.contains(KeyModifier::super) ? HotkeyModifier::command : 0;
    return bits;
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
        printLine(system_messages::hotkeyRegistered(trigger));
    } else if (status == hotkeyUnavailableStatus || status == hotkeyUnassignedStatus) {
        printLine(system_messages::noGlobalHotkey(status));
    } else {
        printLine(system_messages::hotkeyRegistrationFailed(status));
    }
}

void HotkeyManager::unregisterHotkey() {
    if (!m_isRegistered) {
        return;
    }
    m_service.unregisterHotkey();
    m_isRegistered = false;
    printLine(system_messages::hotkeyUnregistered());
}

void HotkeyManager::ownModifiersChanged(KeyModifiers held) {
    m_mailbox.post([this, held] { m_service.setOwnModifiers(hotkeyModifiers(held)); });
}

void HotkeyManager::hotkeyPressed() {
    // A copy: the action may register the hot key again, replacing the stored one while it runs.
    if (const std::function<void()> action = m_toggleAction) {
        action();
    }
}
