#pragma once

#include "support/X11Display.h"

// Xlib: include this header after every Qt and GoogleTest header, as Xlib itself.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace testing_support {

// Whether a client of its own may grab M with `modifiers` on the root window of DISPLAY now; its grab is
// let go at once. Main thread.
inline bool isFreeToGrabM(unsigned int modifiers) {
    static int lastError = 0;
    const DisplayPtr other(XOpenDisplay(nullptr));
    Display* display = other.get();
    if (!display) {
        return false;
    }
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent* error) {
        lastError = error->error_code;
        return 0;
    });
    lastError = 0;
    const KeyCode m = XKeysymToKeycode(display, XK_m);
    XGrabKey(display, m, modifiers, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    const bool free = lastError == 0;
    XUngrabKey(display, m, modifiers, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    return free;
}

}  // namespace testing_support
