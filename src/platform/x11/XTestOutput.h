#pragma once

#include "interfaces/InputOutput.h"
#include "interfaces/StuckInputRelease.h"

#include <functional>
#include <memory>

// Output through the XTest extension of the X display named by $DISPLAY: keys, modifier keys, pointer
// moves, the three buttons and wheel clicks, as if from the server's own devices. Null when the display
// cannot be opened or has no XTEST. The backend has an X connection of its own, used under one lock, so every
// operation may be called from any thread. `reach` is what the display is on the desktop: the whole desktop
// on X11, only its X11 clients when it is the XWayland of a Wayland desktop.
//
// When the X server goes away, the operation that finds it gone calls `onDisplayLost`, once, on the
// operation's thread (any thread: the stick thread's pointer moves as often as not); from then on every
// operation fails at once. Xlib's own reaction, lines and exit() on that thread, never happens
// (XlibConnectionLoss.h).
std::unique_ptr<InputOutput> createXTestOutput(InputReach reach = InputReach::everyWindow,
                                               std::function<void()> onDisplayLost = {});

// The same output's pointer and wheel, for moving the pointer beside the uinput backend: null also when the
// display is Xwayland, whose XTest moves the pointer only among its X clients while the compositor's pointer
// stays where it is.
std::unique_ptr<PointerOutput> createXTestPointerOutput(std::function<void()> onDisplayLost = {});

// What a Zandrel that ended without letting go left down on the display named by $DISPLAY, let go of
// through XTest: keys by XQueryKeymap, mouse buttons by XQueryPointer's button mask, each asked again after
// the release, so that only what came up is reported (the server ignores an XTest release of what only
// another device holds, a key the user holds on a keyboard). A connection of its own, closed with the
// object; a lost server fails the rest quietly. Null when the display cannot be opened or has no XTEST.
std::unique_ptr<StuckInputRelease> createXTestStuckInputRelease();
