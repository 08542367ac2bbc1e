#include "output/HeldOutput.h"

#include "platform/InputOutput.h"

#include <algorithm>

HeldOutput::Holder HeldOutput::newHolder(Lasting lasting) {
    std::lock_guard lock(m_mutex);
    ++m_lastHolder;
    if (lasting == Lasting::yes) {
        m_lastingHolders.push_back(m_lastHolder);
    }
    return m_lastHolder;
}

void HeldOutput::recordLastingWith(std::function<void(const std::vector<OutputTarget>&)> record) {
    std::lock_guard lock(m_mutex);
    m_record = std::move(record);
    m_recorded.clear();
    recordLocked();
}

bool HeldOutput::press(OutputTarget target, Holder holder) {
    std::lock_guard lock(m_mutex);
    const bool alreadyDown = isHeldLocked(target);
    m_holds.push_back({target, holder});
    const bool posted = alreadyDown || post(target, true);
    recordLocked();
    return posted;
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
    if (std::none_of(m_holds.begin(), m_holds.end(),
                     [holder](const Hold& held) { return held.holder == holder; })) {
        // Its last thing let go of: a holder is never used again once it has let go.
        std::erase(m_lastingHolders, holder);
    }
    const bool posted = isHeldLocked(target) || post(target, false);
    recordLocked();
    return posted;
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
    m_lastingHolders.clear();
    recordLocked();
}

void HeldOutput::recordLocked() {
    if (!m_record) {
        return;
    }
    std::vector<OutputTarget> lasting;
    for (const Hold& held : m_holds) {
        const bool isLasting = std::find(m_lastingHolders.begin(), m_lastingHolders.end(), held.holder) !=
                               m_lastingHolders.end();
        if (isLasting && std::find(lasting.begin(), lasting.end(), held.target) == lasting.end()) {
            lasting.push_back(held.target);
        }
    }
    if (lasting != m_recorded) {
        m_recorded = lasting;
        m_record(m_recorded);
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
