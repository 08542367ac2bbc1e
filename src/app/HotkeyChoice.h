#pragma once

#include "app/DesktopSession.h"
#include "interfaces/HotkeyService.h"

#include <functional>
#include <memory>

class LocalizationManager;

// The global hot key's backend for the session: on Wayland the desktop portal's GlobalShortcuts (an X11
// grab there would fire only while an XWayland window has the focus, so it is never offered as the global
// hot key), elsewhere the X11 grab (the portal too in a build without X11). The portal's shortcut is
// "toggle-mapping", described in the interface language of the moment it is bound. `localization` must
// outlive the service. The X11 grab's connection calls `onDisplayLost` when it finds the X server gone. Main
// thread.
std::unique_ptr<HotkeyService> chooseHotkeyService(DesktopSession session, LocalizationManager& localization,
                                                   std::function<void()> onDisplayLost = {});
