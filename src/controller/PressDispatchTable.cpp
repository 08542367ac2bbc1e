#include "controller/PressDispatchTable.h"

#include "interfaces/ControllerServices.h"

#include <algorithm>
#include <utility>

MappingAction actionOf(const ButtonMapping& mapping) {
    return mapping.action();
}

DispatchSnapshot DispatchSnapshot::of(const QList<ButtonMapping>& mappings, AppLanguage language) {
    DispatchSnapshot snapshot;
    for (const ButtonMapping& mapping : mappings) {
        snapshot.actions[indexOf(mapping.gamepadButton)] = actionOf(mapping);
    }
    snapshot.language = language;
    snapshot.isMappingOn = !mappings.isEmpty();
    return snapshot;
}

PressDispatchTable::PressDispatchTable() : m_snapshot(std::make_shared<const DispatchSnapshot>()) {}

void PressDispatchTable::publish(DispatchSnapshot snapshot) {
    auto published = std::make_shared<const DispatchSnapshot>(std::move(snapshot));
    MutexLock lock(m_mutex);
    m_snapshot.swap(published);
}

PressDispatchTable::Snapshot PressDispatchTable::snapshot() const {
    MutexLock lock(m_mutex);
    return m_snapshot;
}

bool PressDispatchTable::isMappingOn() const {
    MutexLock lock(m_mutex);
    return m_snapshot->isMappingOn;
}

void PressDispatchTable::track(const GamepadProfile& profile) {
    MutexLock lock(m_mutex);
    const auto [entry, isNew] = m_presses.try_emplace(&profile);
    if (!isNew) {
        return;
    }
    for (GamepadButton button : kAllGamepadButtons) {
        entry->second.dispatched[indexOf(button)] = profile.pressCount(button);
    }
}

void PressDispatchTable::forget(const GamepadProfile* profile) {
    MutexLock lock(m_mutex);
    m_presses.erase(profile);
}

bool PressDispatchTable::isTracked(const GamepadProfile* profile) const {
    MutexLock lock(m_mutex);
    return m_presses.contains(profile);
}

PressDispatchTable::Presses* PressDispatchTable::find(const GamepadProfile* profile) {
    const auto found = m_presses.find(profile);
    return found == m_presses.end() ? nullptr : &found->second;
}

PressDispatchTable::Snapshot PressDispatchTable::claimPress(const GamepadProfile* profile,
                                                            GamepadButton button, std::uint64_t serial) {
    MutexLock lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || serial <= presses->dispatched[i]) {
        return nullptr;
    }
    presses->dispatched[i] = serial;
    if (hasAction(button)) {
        presses->sent[i] = serial;
    }
    return m_snapshot;
}

std::uint64_t PressDispatchTable::claimMappedPresses(const GamepadProfile* profile, GamepadButton button,
                                                     std::uint64_t pressCount) {
    MutexLock lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || !hasAction(button) || pressCount <= presses->dispatched[i]) {
        return 0;
    }
    const std::uint64_t claimed = pressCount - presses->dispatched[i];
    presses->dispatched[i] = pressCount;
    presses->sent[i] = pressCount;
    return claimed;
}

bool PressDispatchTable::claimHeldPress(const GamepadProfile* profile, GamepadButton button,
                                        std::uint64_t serial) {
    MutexLock lock(m_mutex);
    Presses* presses = find(profile);
    const std::size_t i = indexOf(button);
    if (!presses || !hasAction(button) || (presses->sent[i] && *presses->sent[i] >= serial)) {
        return false;
    }
    presses->dispatched[i] = std::max(presses->dispatched[i], serial);
    presses->sent[i] = serial;
    return true;
}
