#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The X windows of another process on $DISPLAY, found by their _NET_WM_PID anywhere in the window tree (a
// window manager reparents top-level windows into frames, a tray its icons). For tests that start the
// program as a process. Any thread; each call opens a connection of its own.
struct ProgramWindow {
    unsigned long id = 0;
    QString title;  // WM_NAME, empty when it has none
    bool isViewable = false;
    bool isChildOfRoot = false;
};
std::vector<ProgramWindow> windowsOfProcess(qint64 pid);

// The program's main window (the one titled "ORVANDEL…"); 0 while it has none.
unsigned long mainWindowOf(qint64 pid);
