#pragma once

#include "model/AppLanguage.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The fifty-seven keys a button can be mapped to, in declaration order. `deleteKey` is the case whose raw
// value is "delete" (the backspace key); C++ reserves the plain word.
// clang-format off
enum class KeyboardKey {
    space, returnKey, escape, deleteKey, tab, upArrow, downArrow, leftArrow, rightArrow,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
// clang-format on

inline constexpr std::size_t kKeyboardKeyCount = 57;

constexpr std::size_t indexOf(KeyboardKey key) {
    return static_cast<std::size_t>(key);
}

inline constexpr std::array<KeyboardKey, kKeyboardKeyCount> kAllKeyboardKeys = [] {
    std::array<KeyboardKey, kKeyboardKeyCount> keys{};
    for (std::size_t i = 0; i < kKeyboardKeyCount; ++i) {
        keys[i] = static_cast<KeyboardKey>(i);
    }
    return keys;
}();

QString rawValue(KeyboardKey key);
std::optional<KeyboardKey> keyboardKeyFromRawValue(const QString& raw);
QString englishName(KeyboardKey key);
QString chineseName(KeyboardKey key);
QString displayName(KeyboardKey key, AppLanguage language);
// The macOS virtual key code (Carbon kVK_*) of the key: the key's identity in the model. Output backends
// translate the key itself, not this code, into their own key codes.
std::uint16_t keyCode(KeyboardKey key);
