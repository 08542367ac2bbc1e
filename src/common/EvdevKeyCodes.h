#pragma once

#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <array>
#include <cstdint>

// The Linux input event code (KEY_* of <linux/input-event-codes.h>) of each key, written as numbers so
// that this header needs no kernel header. Letters are physical positions on an ANSI keyboard (KEY_A is
// the key right of Caps Lock whatever the layout prints on it), digits are the top row. X keycodes are
// these plus 8.
inline constexpr std::array<std::uint16_t, kKeyboardKeyCount> kEvdevKeyCodes = {
    57,                                                   // space      KEY_SPACE
    28,                                                   // returnKey  KEY_ENTER
    1,                                                    // escape     KEY_ESC
    14,                                                   // deleteKey  KEY_BACKSPACE
    15,                                                   // tab        KEY_TAB
    103,                                                  // upArrow    KEY_UP
    108,                                                  // downArrow  KEY_DOWN
    105,                                                  // leftArrow  KEY_LEFT
    106,                                                  // rightArrow KEY_RIGHT
    30,  48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a b c d e f g h i j k l m
    49,  24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n o p q r s t u v w x y z
    11,  2,  3,  4,  5,  6,  7,  8,  9,  10,              // 0 1 2 3 4 5 6 7 8 9 (KEY_0 is 11)
    59,  60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,      // F1 ... F10, F11, F12
};

inline constexpr std::uint16_t evdevKeyCode(KeyboardKey key) {
    return kEvdevKeyCodes[indexOf(key)];
}

// BTN_LEFT: the left mouse button.
inline constexpr std::uint16_t kEvdevLeftButton = 0x110;

// KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT and KEY_LEFTMETA.
inline constexpr std::uint16_t evdevModifierCode(KeyModifier modifier) {
    switch (modifier) {
        case KeyModifier::ctrl:
            return 29;
        case KeyModifier::shift:
            return 42;
        case KeyModifier::alt:
            return 56;
        case KeyModifier::super:
            return 125;
    }
    return 29;
}

// BTN_LEFT, BTN_RIGHT and BTN_MIDDLE.
inline constexpr std::uint16_t evdevMouseButtonCode(MouseButton button) {
    switch (button) {
        case MouseButton::left:
            return kEvdevLeftButton;
        case MouseButton::right:
            return 0x111;
        case MouseButton::middle:
            return 0x112;
    }
    return kEvdevLeftButton;
}
