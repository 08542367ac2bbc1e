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

void PressDispatchTable::track(const GamepadProfile& profile) {
    std::lock_guard lock(m_mutex);
    const auto [entry, isNew] = m_presses.try_emplace(&profile);
    if (!isNew) {
        return;
    }
    for (GamepadButton button : kAllGamepadButtons) {
        entry->second.dispatched[indexOf(button)] = profile.pressCount(button);
    }
}

void PressDispatchTable::forget(const GamepadProfile* profile) {
    std::lock_guard lock(m_mutex);
    m_presses.erase(profile);
}

PressDispatchTable::Presses* PressDispatchTable::find(const GamepadProfile* profile) {
    const auto found = m_presses.find(profile);
    return found == m_presses.end() ? nullptr : &found->second;
}

bool PressDispatchTable::claimPress(const GamepadProfile* profile, GamepadButton button,
                                    std::uint64_t serial) {
    std::lock_guard lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || serial <= presses->dispatched[i]) {
        return false;
    }
    presses->dispatched[i] = serial;
    if (m_keys[i]) {
        presses->sent[i] = serial;
    }
    return true;
}

std::uint64_t PressDispatchTable::claimMappedPresses(const GamepadProfile* profile, GamepadButton button,
                                                     std::uint64_t pressCount) {
    std::lock_guard lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || !m_keys[i] || pressCount <= presses->dispatched[i]) {
        return 0;
    }
    const std::uint64_t claimed = pressCount - presses->dispatched[i];
    presses->dispatched[i] = pressCount;
    presses->sent[i] = pressCount;
    return claimed;
}

bool PressDispatchTable::claimHeldPress(const GamepadProfile* profile, GamepadButton button,
                                        std::uint64_t serial) {
    std::lock_guard lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || !m_keys[i] || (presses->sent[i] && *presses->sent[i] >= serial)) {
        return false;
    }
    presses->dispatched[i] = std::max(presses->dispatched[i], serial);
    presses->sent[i] = serial;
    return true;
}
