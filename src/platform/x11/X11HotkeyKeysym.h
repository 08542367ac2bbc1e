#pragma once

#include "model/KeyboardKey.h"

#include <cstdint>

// The X keysym of the key's unshifted symbol on a US layout (letters as lowercase, 0-9, F1-F12, and the
// named keys).
std::uint32_t x11HotkeyKeysym(KeyboardKey key);
