#pragma once

#include "app/DesktopSession.h"

#include <QString>
#include <QStringList>

// Can a window be opened at all? Qt aborts when none of its platforms finds a display, with a message about
// reinstalling; the program asks first and says plainly that there is no display.
struct DisplayReach {
    bool x11 = false;      // DISPLAY names an X server that accepts this client
    bool wayland = false;  // WAYLAND_DISPLAY names a compositor's socket that accepts a connection
};

// What Qt's platform choice (QT_QPA_PLATFORM: empty, or platforms separated by ';') needs. True when the
// choice needs no display (offscreen, minimal, vnc, …) or one of the platforms it lists can reach its
// display.
inline bool hasDisplayFor(const QString& qpaPlatform, const DisplayReach& reach) {
    bool named = false;
    for (const QString& entry : qpaPlatform.split(QLatin1Char(';'))) {
        // A platform may carry options after a colon ("xcb:foo").
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name.isEmpty()) {
            continue;
        }
        named = true;
        const bool reached = name == QLatin1String("xcb")                ? reach.x11
                             : name.startsWith(QLatin1String("wayland")) ? reach.wayland
                                                                         : true;
        if (reached) {
            return true;
        }
    }
    // No platform named: Qt picks X11 or Wayland itself.
    return !named && (reach.x11 || reach.wayland);
}
