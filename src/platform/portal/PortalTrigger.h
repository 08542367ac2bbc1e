#pragma once

#include "model/KeyboardKey.h"

#include <QString>

#include <cstdint>

// A key combination as the desktop portal's shortcuts take it (the XDG shortcuts format): the modifiers
// CTRL, ALT, SHIFT and LOGO, then the key's XKB keysym name, joined by "+". `modifiers` are HotkeyModifier
// bits; command is LOGO (Super). So M with command and shift is "LOGO+SHIFT+m".
QString portalTrigger(KeyboardKey key, std::uint32_t modifiers);
