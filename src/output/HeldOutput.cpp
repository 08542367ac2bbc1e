#include "output/HeldOutput.h"

#include "platform/InputOutput.h"

#include <algorithm>

HeldOutput::Holder HeldOutput::newHolder() {
    std::lock_guard lock(m_mutex);
    return ++m_lastHolder;
}

bool HeldOutput::press(KeyboardKey key, Holder holder) {
    std::lock_guard lock(m_mutex);
    const bool alreadyDown = isKeyHeldLocked(key);
    m_holds.push_back({key, holder});
    return alreadyDown || m_output.keyDown(key);
}

std::optional<bool> HeldOutput::release(KeyboardKey key, Holder holder) {
    std::lock_guard lock(m_mutex);
    const auto hold = std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& held) {
        return held.key == key && held.holder == holder;
    });
    if (hold == m_holds.end()) {
        return std::nullopt;
    }
    m_holds.erase(hold);
    return isKeyHeldLocked(key) || m_output.keyUp(key);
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

bool HeldOutput::isAnythingHeld() const {
    std::lock_guard lock(m_mutex);
    return !m_holds.empty();
}

bool HeldOutput::isKeyHeldLocked(KeyboardKey key) const {
    return std::any_of(m_holds.begin(), m_holds.end(), [key](const Hold& held) { return held.key == key; });
}

void HeldOutput::releaseAllLocked() {
    // Last pressed, first released: a chord comes apart in reverse.
    while (!m_holds.empty()) {
        const KeyboardKey key = m_holds.back().key;
        std::erase_if(m_holds, [key](const Hold& held) { return held.key == key; });
        m_output.keyUp(key);
    }
}
