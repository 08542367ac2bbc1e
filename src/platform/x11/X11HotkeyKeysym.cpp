#include "platform/x11/X11HotkeyKeysym.h"

#include <X11/keysym.h>

namespace {

// Offset of `key` from `first` in the declaration order of KeyboardKey.
std::uint32_t offsetFrom(KeyboardKey first, KeyboardKey key) {
    return static_cast<std::uint32_t>(indexOf(key) - indexOf(first));
}

}  // namespace

std::uint32_t x11HotkeyKeysym(KeyboardKey key) {
    switch (key) {
        case KeyboardKey::space:
            return XK_space;
        case KeyboardKey::returnKey:
            return XK_Return;
        case KeyboardKey::escape:
            return XK_Escape;
        case KeyboardKey::deleteKey:
            return XK_BackSpace;
        case KeyboardKey::tab:
            return XK_Tab;
        case KeyboardKey::upArrow:
            return XK_Up;
        case KeyboardKey::downArrow:
            return XK_Down;
        case KeyboardKey::leftArrow:
            return XK_Left;
        case KeyboardKey::rightArrow:
            return XK_Right;
        default:
            break;
    }
    if (indexOf(key) >= indexOf(KeyboardKey::f1)) {
        return XK_F1 + offsetFrom(KeyboardKey::f1, key);
    }
    if (indexOf(key) >= indexOf(KeyboardKey::num0)) {
        return XK_0 + offsetFrom(KeyboardKey::num0, key);
    }
    return XK_a + offsetFrom(KeyboardKey::a, key);
}
