#pragma once

#include <QString>

// True when the compositor's socket named by `waylandDisplay` (a WAYLAND_DISPLAY value: a name in
// `runtimeDir`, or an absolute path) accepts a connection. Connects and closes at once; speaks no protocol.
// Any thread.
bool canConnectToWaylandDisplay(const QString& waylandDisplay, const QString& runtimeDir);
