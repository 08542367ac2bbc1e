#pragma once

#include "model/GamepadButton.h"

#include <SDL2/SDL_gamecontroller.h>

#include <QString>

#include <array>
#include <optional>

// How the sixteen profile elements sit on SDL's game controller. Face buttons are positional on every
// family (A is the bottom one) because the backend sets SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS = "0".
struct SdlElement {
    GamepadButton button;
    bool isTrigger;  // then `sdlIndex` is an SDL_GameControllerAxis, otherwise an SDL_GameControllerButton
    int sdlIndex;
    bool optional;  // the device may lack it
};

inline constexpr std::array<SdlElement, kGamepadButtonCount> kSdlElements = {{
    {GamepadButton::buttonA, false, SDL_CONTROLLER_BUTTON_A, false},
    {GamepadButton::buttonB, false, SDL_CONTROLLER_BUTTON_B, false},
    {GamepadButton::buttonX, false, SDL_CONTROLLER_BUTTON_X, false},
    {GamepadButton::buttonY, false, SDL_CONTROLLER_BUTTON_Y, false},
    {GamepadButton::leftShoulder, false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false},
    {GamepadButton::rightShoulder, false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false},
    {GamepadButton::leftTrigger, true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, false},
    {GamepadButton::rightTrigger, true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, false},
    {GamepadButton::leftThumbstick, false, SDL_CONTROLLER_BUTTON_LEFTSTICK, true},
    {GamepadButton::rightThumbstick, false, SDL_CONTROLLER_BUTTON_RIGHTSTICK, true},
    {GamepadButton::dpadUp, false, SDL_CONTROLLER_BUTTON_DPAD_UP, false},
    {GamepadButton::dpadDown, false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false},
    {GamepadButton::dpadLeft, false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false},
    {GamepadButton::dpadRight, false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false},
    // The Menu / Options / + button.
    {GamepadButton::menu, false, SDL_CONTROLLER_BUTTON_START, false},
    // The View / Share / Create / − button.
    {GamepadButton::options, false, SDL_CONTROLLER_BUTTON_BACK, true},
}};

// A trigger counts as pressed above half travel (SDL trigger axes run 0…32767), and once pressed as
// released only below 40 %: a trigger resting near half travel, where its noise crosses the middle again
// and again, is one press, not a stream of them.
inline constexpr int kTriggerPressedAbove = 16384;
inline constexpr int kTriggerReleasedBelow = 13107;

inline constexpr bool triggerIsPressed(int value, bool wasPressed) {
    return wasPressed ? value >= kTriggerReleasedBelow : value > kTriggerPressedAbove;
}

inline constexpr const SdlElement& sdlElement(GamepadButton button) {
    return kSdlElements[indexOf(button)];
}

std::optional<GamepadButton> gamepadButtonForSdlButton(int sdlButton);
std::optional<GamepadButton> gamepadButtonForSdlTrigger(int sdlAxis);

// "Xbox 360", "Xbox One", "DualShock 3", "DualShock 4", "DualSense", "Switch Pro Controller", "Joy-Con",
// "Virtual", and "Gamepad" for any other type.
QString productCategoryText(SDL_GameControllerType type);
