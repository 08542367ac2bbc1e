#pragma once

#include "interfaces/ControllerServices.h"

#include <array>
#include <atomic>
#include <bitset>
#include <optional>

// The snapshot of one SDL game controller: written by the SDL thread from its events (and from its
// mapping, when that changes), read lock-free by any thread.
class SdlGamepadProfile final : public GamepadProfile {
public:
    // SDL thread, before the profile is shared: which elements the device has.
    explicit SdlGamepadProfile(std::bitset<kGamepadButtonCount> present);

    bool hasElement(GamepadButton button) const override;
    bool isPressed(GamepadButton button) const override;
    std::uint64_t pressCount(GamepadButton button) const override;
    StickPosition leftThumbstick() const override;
    StickPosition rightThumbstick() const override;
    bool isConnected() const override;

    // SDL thread. The state the device had when it was opened: no press is counted.
    void setInitialPressed(GamepadButton button, bool pressed);
    // SDL thread. Records the element's new state; the change for the edge observer when the pressed state
    // changed (a press then counts one more), otherwise none.
    std::optional<ButtonChange> applyButton(GamepadButton button, bool pressed, float value);
    // SDL thread, after the device's mapping changed: whether the element is there and its state, as the
    // new mapping reads them. An element that was pressed and reads released now (or is gone) gets its
    // release change; one that reads pressed now is held without a press counted, as one held when the
    // device was opened: nobody pressed anything.
    std::optional<ButtonChange> applyRemapped(GamepadButton button, bool present, bool pressed, float value);
    // SDL thread. A raw stick axis (SDL_CONTROLLER_AXIS_LEFTX … RIGHTY); y grows downwards in SDL and
    // upwards here. Other axes are ignored.
    void applyStickAxis(int sdlAxis, int sdlValue);
    // SDL thread, when the device is closed: everything reads released and centred from now on.
    void markDisconnected();

private:
    // Written by the SDL thread, read by any thread.
    std::array<std::atomic<bool>, kGamepadButtonCount> m_present{};
    std::array<std::atomic<bool>, kGamepadButtonCount> m_pressed{};
    std::array<std::atomic<std::uint64_t>, kGamepadButtonCount> m_presses{};
    std::atomic<float> m_leftX{0}, m_leftY{0}, m_rightX{0}, m_rightY{0};
    std::atomic<bool> m_connected{true};
};
