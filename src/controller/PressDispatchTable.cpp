#include "controller/PressDispatchTable.h"

#include "platform/ControllerServices.h"

#include <algorithm>

void PressDispatchTable::setKeys(const KeyTable& keys) {
    std::lock_guard lock(m_mutex);
    m_keys = keys;
}

bool PressDispatchTable::isMappingOn() const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_keys.begin(), m_keys.end(), [](const auto& key) { return key.has_value(); });
}

std::optional<KeyboardKey> PressDispatchTable::keyFor(GamepadButton button) const {
    std::lock_guard lock(m_mutex);
    return m_keys[indexOf(button)];
}

void PressDispatchTable::markDispatched(const GamepadProfile& profile) {
    std::lock_guard lock(m_mutex);
    for (GamepadButton button : kAllGamepadButtons) {
        m_dispatched[indexOf(button)] = profile.pressCount(button);
    }
}

bool PressDispatchTable::claimPress(GamepadButton button, std::uint64_t serial) {
    std::lock_guard lock(m_mutex);
    std::uint64_t& dispatched = m_dispatched[indexOf(button)];
    if (serial <= dispatched) {
        return false;
    }
    dispatched = serial;
    return true;
}

std::uint64_t PressDispatchTable::claimMappedPresses(GamepadButton button, std::uint64_t pressCount) {
    std::lock_guard lock(m_mutex);
    std::uint64_t& dispatched = m_dispatched[indexOf(button)];
    if (!m_keys[indexOf(button)] || pressCount <= dispatched) {
        return 0;
    }
    const std::uint64_t claimed = pressCount - dispatched;
    dispatched = pressCount;
    return claimed;
}
