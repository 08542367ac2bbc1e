#include "platform/qt/QtStatusItemTaskbar.h"

// A build without X11 has no window manager to ask: the window stays in the task bar, as on Wayland.
bool canSkipTaskbar() {
    return false;
}

void setSkipsTaskbar(QWidget&, bool) {}
