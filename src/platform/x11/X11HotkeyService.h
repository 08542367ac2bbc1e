#pragma once

#include "interfaces/HotkeyService.h"

#include <functional>
#include <memory>

// The global hot key on X11: a passive key grab on the root window over a connection of its own, watched
// on the main thread. Status 0 on success, the X error code when the grab is refused (10, BadAccess,
// when another client holds the combination), x11HotkeyNoDisplayStatus when no X display can be opened,
// -2 when the keyboard has no key for the combination's key. When the connection finds the X server gone,
// `onDisplayLost` runs on the main thread.
inline constexpr int x11HotkeyNoDisplayStatus = -1;
std::unique_ptr<HotkeyService> createX11HotkeyService(std::function<void()> onDisplayLost = {});
