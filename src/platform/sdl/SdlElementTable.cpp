#include "platform/sdl/SdlElementTable.h"

namespace {

std::optional<GamepadButton> find(bool isTrigger, int sdlIndex) {
    for (const SdlElement& element : kSdlElements) {
        if (element.isTrigger == isTrigger && element.sdlIndex == sdlIndex) {
            return element.button;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<GamepadButton> gamepadButtonForSdlButton(int sdlButton) {
    return find(false, sdlButton);
}

std::optional<GamepadButton> gamepadButtonForSdlTrigger(int sdlAxis) {
    return find(true, sdlAxis);
}

QString productCategoryText(SDL_GameControllerType type) {
    switch (type) {
        case SDL_CONTROLLER_TYPE_XBOX360:
            return QStringLiteral("Xbox 360");
        case SDL_CONTROLLER_TYPE_XBOXONE:
            return QStringLiteral("Xbox One");
        case SDL_CONTROLLER_TYPE_PS3:
            return QStringLiteral("DualShock 3");
        case SDL_CONTROLLER_TYPE_PS4:
            return QStringLiteral("DualShock 4");
        case SDL_CONTROLLER_TYPE_PS5:
            return QStringLiteral("DualSense");
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
            return QStringLiteral("Switch Pro Controller");
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return QStringLiteral("Joy-Con");
        case SDL_CONTROLLER_TYPE_VIRTUAL:
            return QStringLiteral("Virtual");
        default:
            return QStringLiteral("Gamepad");
    }
}
