#pragma once

#include "app/DesktopSession.h"
#include "interfaces/InputOutput.h"
#include "interfaces/StuckInputRelease.h"

#include <functional>
#include <memory>

// The backend for the program's output, chosen once at start: the uinput device when /dev/uinput is
// writable and the device can be created (it works for every session type; on an X11 session other than
// Xwayland its pointer moves through XTest, in exact pixels), else XTest when an X display with XTEST
// opens, else none. On a Wayland session that X display is XWayland: XTest then reaches only its X11
// windows, and the line says so and why uinput is not there. Prints one line saying which. Main thread, at
// start-up. XTest's connection calls `onDisplayLost` when it finds the X server gone (on any thread).
std::unique_ptr<InputOutput> chooseInputOutput(DesktopSession session = currentDesktopSession(),
                                               const std::function<void()>& onDisplayLost = {});

// The uinput backend on `path` as chooseInputOutput() makes it (on an X11 session with XTest's pointer,
// which calls `onDisplayLost` as above), with the detail of its line in `detail`; null when the device
// cannot be made there (`whyNot` says why). Prints nothing itself but the backend's own line on a failure.
// Main thread.
std::unique_ptr<InputOutput> createSessionUinputOutput(DesktopSession session, const QString& path,
                                                       const std::function<void()>& onDisplayLost,
                                                       QString* detail, QString* whyNot = nullptr);

// What lets go of what a killed Zandrel left down on the display: XTest's (a uinput device's keys come up
// as the kernel removes the device with the process). Null when the display does not open, and in a build
// without X11. Main thread.
std::unique_ptr<StuckInputRelease> openStuckInputRelease();
