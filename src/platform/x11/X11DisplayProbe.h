#pragma once

#include <QString>

#include <memory>

// An open connection to an X server, closed when destroyed. Held only to keep the server from resetting: a
// server whose last client leaves resets, and a client connecting meanwhile is refused.
class X11DisplayConnection {
public:
    virtual ~X11DisplayConnection() = default;
};

// A connection to the X server `display` (a DISPLAY value) names, when it accepts this process; null
// otherwise. Any thread.
std::unique_ptr<X11DisplayConnection> openX11Display(const QString& display);
