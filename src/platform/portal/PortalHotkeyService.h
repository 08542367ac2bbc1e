#pragma once

#include "interfaces/HotkeyService.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

// The global hot key through the desktop portal (org.freedesktop.portal.GlobalShortcuts, xdg-desktop-portal
// 1.16+; KDE Plasma, GNOME 48+, Hyprland): one session per program, one shortcut in it, bound once with the
// registered combination as its preferred trigger; the desktop may ask the user, so registerHotkey()
// answers hotkeyPendingStatus and the outcome comes later: 0 with the trigger the desktop reports,
// hotkeyUnavailableStatus when there is no such portal or the user declines, hotkeyUnassignedStatus when
// the desktop took the shortcut but gave it no key (Plasma 5.27 binds nothing this way). Later
// registrations keep the session and replace the callback. The session is closed when the hot key is
// unregistered and when the service goes. Main thread only.
struct PortalHotkeyOptions {
    QString shortcutId;                    // the program's name for the shortcut, e.g. "toggle-mapping"
    std::function<QString()> description;  // shown by the desktop; asked when the shortcut is bound
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The last element of the session's path; random when empty. Desktops that know the program by no
    // application id may name their settings after it.
    QString sessionToken;
};

std::unique_ptr<HotkeyService> createPortalHotkeyService(PortalHotkeyOptions options);
