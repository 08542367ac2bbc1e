#include "model/GamepadButton.h"

namespace {

struct ButtonNames {
    const char* raw;
    const char* english;
    const char* chinese;
};

constexpr std::array<ButtonNames, kGamepadButtonCount> kNames = {{
    {"buttonA", "A", "A"},
    {"buttonB", "B", "B"},
    {"buttonX", "X", "X"},
    {"buttonY", "Y", "Y"},
    {"leftShoulder", "L1 (LB)", "左肩键 (L1)"},
    {"rightShoulder", "R1 (RB)", "右肩键 (R1)"},
    {"leftTrigger", "L2 (LT)", "左扳机 (L2)"},
    {"rightTrigger", "R2 (RT)", "右扳机 (R2)"},
    {"leftThumbstick", "LEFT_STICK", "左摇杆按下"},
    {"rightThumbstick", "RIGHT_STICK", "右摇杆按下"},
    {"dpadUp", "D-PAD_UP", "方向键上"},
    {"dpadDown", "D-PAD_DOWN", "方向键下"},
    {"dpadLeft", "D-PAD_LEFT", "方向键左"},
    {"dpadRight", "D-PAD_RIGHT", "方向键右"},
    {"menu", "MENU", "菜单键"},
    {"options", "OPTIONS", "选项键"},
}};

}  // namespace

QString rawValue(GamepadButton button) {
    return QString::fromUtf8(kNames[indexOf(button)].raw);
}

std::optional<GamepadButton> gamepadButtonFromRawValue(const QString& raw) {
    for (GamepadButton button : kAllGamepadButtons) {
        if (raw == QLatin1String(kNames[indexOf(button)].raw)) {
            return button;
        }
    }
    return std::nullopt;
}

QString englishName(GamepadButton button) {
    return QString::fromUtf8(kNames[indexOf(button)].english);
}

QString chineseName(GamepadButton button) {
    return QString::fromUtf8(kNames[indexOf(button)].chinese);
}

QString displayName(GamepadButton button, AppLanguage language) {
    return localized(language, englishName(button), chineseName(button));
}
