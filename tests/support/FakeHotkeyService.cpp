#include "support/FakeHotkeyService.h"

#include <utility>

int FakeHotkeyService::registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                                      std::function<void()> onPress) {
    registrations.push_back({key, modifiers, identity});
    // A backend that answers later holds the callback until it knows.
    m_onPress = nextStatus == 0 || nextStatus == hotkeyPendingStatus ? std::move(onPress) : nullptr;
    return nextStatus;
}

void FakeHotkeyService::unregisterHotkey() {
    ++unregisterCount;
    m_onPress = nullptr;
}

bool FakeHotkeyService::press() {
    // A copy: the callback may register again and replace the held one while it runs.
    const std::function<void()> callback = m_onPress;
    if (!callback) {
        return false;
    }
    callback();
    return true;
}
