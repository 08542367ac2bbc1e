#include "platform/sdl/SdlGamepadProfile.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>

namespace {

float axisValue(int sdlValue) {
    return std::clamp(static_cast<float>(sdlValue) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlGamepadProfile::SdlGamepadProfile(std::bitset<kGamepadButtonCount> present) {
    for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
        m_present[i].store(present.test(i), std::memory_order_relaxed);
    }
}

bool SdlGamepadProfile::hasElement(GamepadButton button) const {
    return m_present[indexOf(button)].load(std::memory_order_acquire);
}

bool SdlGamepadProfile::isPressed(GamepadButton button) const {
    return m_pressed[indexOf(button)].load(std::memory_order_acquire);
}

std::uint64_t SdlGamepadProfile::pressCount(GamepadButton button) const {
    return m_presses[indexOf(button)].load(std::memory_order_acquire);
}

StickPosition SdlGamepadProfile::leftThumbstick() const {
    return {m_leftX.load(std::memory_order_relaxed), m_leftY.load(std::memory_order_relaxed)};
}

StickPosition SdlGamepadProfile::rightThumbstick() const {
    return {m_rightX.load(std::memory_order_relaxed), m_rightY.load(std::memory_order_relaxed)};
}

bool SdlGamepadProfile::isConnected() const {
    return m_connected.load(std::memory_order_acquire);
}

void SdlGamepadProfile::setInitialPressed(GamepadButton button, bool pressed) {
    m_pressed[indexOf(button)].store(pressed && hasElement(button), std::memory_order_release);
}

std::optional<ButtonChange> SdlGamepadProfile::applyButton(GamepadButton button, bool pressed, float value) {
    const std::size_t i = indexOf(button);
    if (!hasElement(button) || m_pressed[i].load(std::memory_order_relaxed) == pressed) {
        return std::nullopt;
    }
    // Only this thread writes, so a plain read-modify-write is enough; the count is published before the
    // pressed state, so a reader that sees a press also sees its count.
    std::uint64_t serial = m_presses[i].load(std::memory_order_relaxed);
    if (pressed) {
        m_presses[i].store(++serial, std::memory_order_release);
    }
    m_pressed[i].store(pressed, std::memory_order_release);
    return ButtonChange{value, pressed, serial};
}

std::optional<ButtonChange> SdlGamepadProfile::applyRemapped(GamepadButton button, bool present, bool pressed,
                                                             float value) {
    const std::size_t i = indexOf(button);
    pressed = pressed && present;
    m_present[i].store(present, std::memory_order_release);
    if (m_pressed[i].load(std::memory_order_relaxed) == pressed) {
        return std::nullopt;
    }
    m_pressed[i].store(pressed, std::memory_order_release);
    if (pressed) {
        return std::nullopt;
    }
    return ButtonChange{value, false, m_presses[i].load(std::memory_order_relaxed)};
}

void SdlGamepadProfile::applyStickAxis(int sdlAxis, int sdlValue) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            m_leftX.store(axisValue(sdlValue), std::memory_order_relaxed);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            m_leftY.store(-axisValue(sdlValue), std::memory_order_relaxed);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            m_rightX.store(axisValue(sdlValue), std::memory_order_relaxed);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            m_rightY.store(-axisValue(sdlValue), std::memory_order_relaxed);
            break;
        default:
            break;
    }
}

void SdlGamepadProfile::markDisconnected() {
    m_connected.store(false, std::memory_order_release);
    for (auto& pressed : m_pressed) {
        pressed.store(false, std::memory_order_release);
    }
    for (std::atomic<float>* axis : {&m_leftX, &m_leftY, &m_rightX, &m_rightY}) {
        axis->store(0.0f, std::memory_order_relaxed);
    }
}
