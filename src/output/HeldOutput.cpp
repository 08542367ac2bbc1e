#include "output/HeldOutput.h"

#include "platform/InputOutput.h"

#include <algorithm>

HeldOutput::Holder HeldOutput::newHolder() {
    std::lock_guard lock(m_mutex);
    return ++m_lastHolder;
}

bool HeldOutput::press(OutputTarget target, Holder holder) {
    std::lock_guard lock(m_mutex);
    const bool alreadyDown = isHeldLocked(target);
    m_holds.push_back({target, holder});
    return alreadyDown || post(target, true);
}

std::optional<bool> HeldOutput::release(OutputTarget target, Holder holder) {
    std::lock_guard lock(m_mutex);
    const auto hold = std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& held) {
        return held.target == target && held.holder == holder;
    });
    if (hold == m_holds.end()) {
        return std::nullopt;
    }
    m_holds.erase(hold);
    return isHeldLocked(target) || post(target, false);
}

void HeldOutput::releaseAll() {
    std::lock_guard lock(m_mutex);
    releaseAllLocked();
}

void HeldOutput::releaseAllThen(const std::function<void()>& then) {
    std::lock_guard lock(m_mutex);
    releaseAllLocked();
    if (then) {
        then();
    }
}

bool HeldOutput::isHeldLocked(const OutputTarget& target) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [&](const Hold& held) { return held.target == target; });
}

void HeldOutput::releaseAllLocked() {
    // Last pressed, first released: a chord comes apart in reverse.
    while (!m_holds.empty()) {
        const OutputTarget target = m_holds.back().target;
        std::erase_if(m_holds, [&](const Hold& held) { return held.target == target; });
        post(target, false);
    }
}

bool HeldOutput::post(const OutputTarget& target, bool down) {
    if (const auto* key = std::get_if<KeyboardKey>(&target)) {
        return down ? m_output.keyDown(*key) : m_output.keyUp(*key);
    }
    if (const auto* modifier = std::get_if<KeyModifier>(&target)) {
        return down ? m_output.modifierDown(*modifier) : m_output.modifierUp(*modifier);
    }
    const MouseButton button = std::get<MouseButton>(target);
    return down ? m_output.mouseButtonDown(button) : m_output.mouseButtonUp(button);
}
