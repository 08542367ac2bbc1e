#pragma once

#include "platform/InputOutput.h"

#include <memory>

// Output through the XTest extension of the X display named by $DISPLAY: keys, modifier keys, pointer
// moves, the three buttons and wheel clicks, as if from the server's own devices. Null when the display
// cannot be opened or has no XTEST. The backend has an X connection of its own, used under one lock, so every
// operation may be called from any thread. `reach` is what the display is on the desktop: the whole desktop
// on X11, only its X11 clients when it is the XWayland of a Wayland desktop.
std::unique_ptr<InputOutput> createXTestOutput(InputReach reach = InputReach::everyWindow);

// The same output for moving the pointer beside the uinput backend: null also when the display is
// Xwayland, whose XTest moves the pointer only among its X clients while the compositor's pointer
// stays where it is.
std::unique_ptr<InputOutput> createXTestPointerOutput();
