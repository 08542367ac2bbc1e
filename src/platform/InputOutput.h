#pragma once

#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <QString>

// Which windows posted input reaches: every window (uinput everywhere, XTest on an X11 desktop), or only
// the X11 clients of XWayland (XTest on a Wayland desktop: native Wayland windows receive nothing).
enum class InputReach { everyWindow, x11WindowsOnly };

// Synthetic input posted to the desktop as if from the user's own devices. Backends: uinput (a virtual
// keyboard and mouse), XTest, and none. Every operation may be called from any thread; a backend
// serialises its own output, so events from two threads never interleave inside one operation.
class InputOutput {
public:
    virtual ~InputOutput() = default;

    // May this process post input? `prompt` asks the system to prompt the user where it can (Linux has
    // no such prompt: both forms ask the same question).
    virtual bool isTrusted(bool prompt) = 0;

    // False when the event could not be created or posted.
    virtual bool keyDown(KeyboardKey key) = 0;
    virtual bool keyUp(KeyboardKey key) = 0;
    // The left-hand modifier keys (Control_L, Shift_L, Alt_L, Super_L), held like any key.
    virtual bool modifierDown(KeyModifier modifier) = 0;
    virtual bool modifierUp(KeyModifier modifier) = 0;
    // A mouse button held down at the pointer, then let go.
    virtual bool mouseButtonDown(MouseButton button) = 0;
    virtual bool mouseButtonUp(MouseButton button) = 0;

    // Moves the pointer by whole pixels (x right, y down). False when the pointer's location cannot be
    // read: the caller then ends its tick.
    virtual bool movePointerBy(int dx, int dy) = 0;
    // Left button down then up at the pointer. False when no click could be made.
    virtual bool leftClick() = 0;
    // Pixel scroll: vertical > 0 scrolls up, horizontal > 0 scrolls right. The backend turns pixels into
    // wheel notches and keeps the part of a notch for the next call (dropped when the direction reverses).
    virtual void scrollByPixels(int vertical, int horizontal) = 0;
    // The scroll has ended (the stick is back inside its dead zone): the part of a notch kept is dropped,
    // so the next scroll starts from nothing.
    virtual void endScroll() = 0;

    // Fixed for the backend's life. Any thread.
    virtual InputReach reach() const { return InputReach::everyWindow; }

    // "uinput", "XTest" or "none", for diagnostics.
    virtual QString name() const = 0;
};
