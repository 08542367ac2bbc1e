#pragma once

#include <QString>
#include <QtGlobal>

// The kind of desktop session the program runs in. It decides what the program may promise: on Wayland,
// XTest reaches only the X11 (XWayland) clients, an X11 key grab fires only while one of them has the
// focus, and no window can ask to leave the task bar; the global hot key goes through the desktop portal.
enum class DesktopSession { x11, wayland, none };

// The three variables that tell the session: what the login manager declared (XDG_SESSION_TYPE: "x11",
// "wayland", "tty", …) and the displays the program can reach.
struct SessionEnvironment {
    QString sessionType;     // XDG_SESSION_TYPE
    QString waylandDisplay;  // WAYLAND_DISPLAY
    QString display;         // DISPLAY
};

// The declared type wins (an XWayland DISPLAY exists on Wayland desktops too); without one, a Wayland
// display means Wayland, an X display X11, and neither no desktop at all (a console, a service).
inline DesktopSession desktopSessionOf(const SessionEnvironment& environment) {
    const QString declared = environment.sessionType.trimmed().toLower();
    if (declared == QLatin1String("wayland")) {
        return DesktopSession::wayland;
    }
    if (declared == QLatin1String("x11")) {
        return DesktopSession::x11;
    }
    if (!environment.waylandDisplay.isEmpty()) {
        return DesktopSession::wayland;
    }
    if (!environment.display.isEmpty()) {
        return DesktopSession::x11;
    }
    return DesktopSession::none;
}

// This process's environment. Any thread.
inline SessionEnvironment currentSessionEnvironment() {
    return {qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("DISPLAY")};
}

inline DesktopSession currentDesktopSession() {
    return desktopSessionOf(currentSessionEnvironment());
}
