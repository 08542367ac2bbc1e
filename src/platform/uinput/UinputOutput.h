#pragma once

#include "interfaces/InputOutput.h"

#include <QString>

#include <memory>

// Output through a virtual keyboard and mouse on /dev/uinput: works on X11, Wayland and the console
// alike. Null, after a line on standard output saying why, when the node is not writable or the device
// cannot be created (see the udev rule installed with the program); `whyNot`, when given, receives that
// reason too.
//
// Relative motion from the device goes through the desktop's pointer acceleration (libinput's adaptive
// profile unless the user chose another for the device; on Xorg also the X server's own), so a step of
// 15 px may arrive as 24. `pointer`, when given, moves the pointer instead of the device's relative axes:
// on an X11 session the XTest output, whose absolute moves arrive as exact pixels.
std::unique_ptr<InputOutput> createUinputOutput(const QString& path = QStringLiteral("/dev/uinput"),
                                                std::unique_ptr<PointerOutput> pointer = nullptr,
                                                QString* whyNot = nullptr);

// The same output writing its event stream to `fd` (not owned) with no device behind it: how tests read
// what the backend sends.
std::unique_ptr<InputOutput> createUinputStreamOutput(int fd,
                                                      std::unique_ptr<PointerOutput> pointer = nullptr);
