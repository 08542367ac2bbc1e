#pragma once

#include "interfaces/OutputTarget.h"
#include "interfaces/PointerOutput.h"

#include <QString>

// Which windows posted input reaches: every window (uinput everywhere, XTest on an X11 desktop), or only
// the X11 clients of XWayland (XTest on a Wayland desktop: native Wayland windows receive nothing).
enum class InputReach { everyWindow, x11WindowsOnly };

// Synthetic input posted to the desktop as if from the user's own devices. Backends: uinput (a virtual
// keyboard and mouse), XTest, and none. Every operation may be called from any thread; a backend
// serialises its own output, so events from two threads never interleave inside one operation.
class InputOutput : public PointerOutput {
public:
    // May this process post input? `prompt` asks the system to prompt the user where it can (Linux has
    // no such prompt: both forms ask the same question).
    virtual bool isTrusted(bool prompt) = 0;

    // Posts the down or the up of a key, a left-hand modifier key (Control_L, Shift_L, Alt_L, Super_L) or
    // a mouse button at the pointer. False when the event could not be created or posted.
    virtual bool post(OutputTarget target, Press press) = 0;

    // Fixed for the backend's life. Any thread.
    virtual InputReach reach() const { return InputReach::everyWindow; }

    // "uinput", "XTest" or "none", for diagnostics.
    virtual QString name() const = 0;
};
