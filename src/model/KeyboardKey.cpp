#include "model/KeyboardKey.h"

namespace {

struct KeyNames {
    const char* raw;
    const char* english;
    const char* chinese;
};

// clang-format off
constexpr std::array<KeyNames, kKeyboardKeyCount> kNames = {{
    {"space", "SPACE", "空格"},   {"returnKey", "ENTER", "回车"}, {"escape", "ESC", "ESC"},
    {"delete", "DELETE", "删除"}, {"tab", "TAB", "Tab"},          {"upArrow", "UP", "↑"},
    {"downArrow", "DOWN", "↓"},   {"leftArrow", "LEFT", "←"},     {"rightArrow", "RIGHT", "→"},
    {"a", "A", "A"},              {"b", "B", "B"},                {"c", "C", "C"},
    {"d", "D", "D"},              {"e", "E", "E"},                {"f", "F", "F"},
    {"g", "G", "G"},              {"h", "H", "H"},                {"i", "I", "I"},
    {"j", "J", "J"},              {"k", "K", "K"},                {"l", "L", "L"},
    {"m", "M", "M"},              {"n", "N", "N"},                {"o", "O", "O"},
    {"p", "P", "P"},              {"q", "Q", "Q"},                {"r", "R", "R"},
    {"s", "S", "S"},              {"t", "T", "T"},                {"u", "U", "U"},
    {"v", "V", "V"},              {"w", "W", "W"},                {"x", "X", "X"},
    {"y", "Y", "Y"},              {"z", "Z", "Z"},                {"num0", "0", "0"},
    {"num1", "1", "1"},           {"num2", "2", "2"},             {"num3", "3", "3"},
    {"num4", "4", "4"},           {"num5", "5", "5"},             {"num6", "6", "6"},
    {"num7", "7", "7"},           {"num8", "8", "8"},             {"num9", "9", "9"},
    {"f1", "F1", "F1"},           {"f2", "F2", "F2"},             {"f3", "F3", "F3"},
    {"f4", "F4", "F4"},           {"f5", "F5", "F5"},             {"f6", "F6", "F6"},
    {"f7", "F7", "F7"},           {"f8", "F8", "F8"},             {"f9", "F9", "F9"},
    {"f10", "F10", "F10"},        {"f11", "F11", "F11"},          {"f12", "F12", "F12"},
}};
// clang-format on

// Carbon virtual key codes, in case order.
// clang-format off
constexpr std::array<std::uint16_t, kKeyboardKeyCount> kKeyCodes = {
    49,  36,  53,  51,  48,  126, 125, 123, 124,                                         // space … rightArrow
    0,   11,  8,   2,   14,  3,   5,   4,   34,  38,  40,  37,  46,                      // a … m
    45,  31,  35,  12,  15,  1,   17,  32,  9,   13,  7,   16,  6,                       // n … z
    29,  18,  19,  20,  21,  23,  22,  26,  28,  25,                                     // 0 … 9
    122, 120, 99,  118, 96,  97,  98,  100, 101, 109, 103, 111,                          // F1 … F12
};
// clang-format on

}  // namespace

QString rawValue(KeyboardKey key) {
    return QString::fromUtf8(kNames[indexOf(key)].raw);
}

std::optional<KeyboardKey> keyboardKeyFromRawValue(const QString& raw) {
    for (KeyboardKey key : kAllKeyboardKeys) {
        if (raw == QLatin1String(kNames[indexOf(key)].raw)) {
            return key;
        }
    }
    return std::nullopt;
}

QString englishName(KeyboardKey key) {
    return QString::fromUtf8(kNames[indexOf(key)].english);
}

QString chineseName(KeyboardKey key) {
    return QString::fromUtf8(kNames[indexOf(key)].chinese);
}

QString displayName(KeyboardKey key, AppLanguage language) {
    return localized(language, englishName(key), chineseName(key));
}

std::uint16_t keyCode(KeyboardKey key) {
    return kKeyCodes[indexOf(key)];
}
