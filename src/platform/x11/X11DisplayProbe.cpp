#include "platform/x11/X11DisplayProbe.h"

#include <X11/Xlib.h>

bool canOpenX11Display(const QString& display) {
    if (display.isEmpty()) {
        return false;
    }
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return false;
    }
    XCloseDisplay(connection);
    return true;
}
