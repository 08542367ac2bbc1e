#pragma once

#include "platform/InputOutput.h"

#include <QString>

#include <memory>

// Output through a virtual keyboard and mouse on /dev/uinput: works on X11, Wayland and the console
// alike. Null, after a line on standard output saying why, when the node is not writable or the device
// cannot be created (see the udev rule installed with the program); `whyNot`, when given, receives that
// reason too.
std::unique_ptr<InputOutput> createUinputOutput(const QString& path = QStringLiteral("/dev/uinput"),
                                                QString* whyNot = nullptr);

// The same output writing its event stream to `fd` (not owned) with no device behind it: how tests read
// what the backend sends.
std::unique_ptr<InputOutput> createUinputStreamOutput(int fd);
