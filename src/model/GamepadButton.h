#pragma once

#include "model/AppLanguage.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The sixteen controller buttons that can be mapped, in declaration order.
enum class GamepadButton {
    buttonA,
    buttonB,
    buttonX,
    buttonY,
    leftShoulder,
    rightShoulder,
    leftTrigger,
    rightTrigger,
    leftThumbstick,
    rightThumbstick,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
    menu,
    options,
};

inline constexpr std::size_t kGamepadButtonCount = 16;
inline constexpr std::array<GamepadButton, kGamepadButtonCount> kAllGamepadButtons = {
    GamepadButton::buttonA,         GamepadButton::buttonB,      GamepadButton::buttonX,
    GamepadButton::buttonY,         GamepadButton::leftShoulder, GamepadButton::rightShoulder,
    GamepadButton::leftTrigger,     GamepadButton::rightTrigger, GamepadButton::leftThumbstick,
    GamepadButton::rightThumbstick, GamepadButton::dpadUp,       GamepadButton::dpadDown,
    GamepadButton::dpadLeft,        GamepadButton::dpadRight,    GamepadButton::menu,
    GamepadButton::options,
};

constexpr std::size_t indexOf(GamepadButton button) {
    return static_cast<std::size_t>(button);
}

// The case name, which is also the stored form ("buttonA").
QString rawValue(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromRawValue(const QString& raw);
QString englishName(GamepadButton button);
QString chineseName(GamepadButton button);
QString displayName(GamepadButton button, AppLanguage language);
