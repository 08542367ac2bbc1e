#pragma once

class QWidget;

// Keeps `window` out of the task bar (and pagers) or lets it back, through the window manager's
// _NET_WM_STATE_SKIP_TASKBAR state; the window stays mapped. On platforms other than X11 nothing happens
// (Wayland has no such request).
void setSkipsTaskbar(QWidget& window, bool skips);
// Whether setSkipsTaskbar() can do anything: Qt talks to an X server.
bool canSkipTaskbar();
