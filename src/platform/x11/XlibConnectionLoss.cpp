#include "platform/x11/XlibConnectionLoss.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include <X11/Xlib.h>
// LockDisplay. The header still declares parameters `register`, which C++17 no longer has.
#define register
#include <X11/Xlibint.h>
#undef register

namespace {

int ignoreIOError(Display*) {
    return 0;
}

// Main thread: watchQtXlibConnection() sets it, the exit handler runs there.
std::function<void()> g_onQtConnectionLost;

void qtConnectionLost(Display*, void*) {
    // A copy: ending the program's state unwatches, which replaces the function.
    if (const std::function<void()> onLost = g_onQtConnectionLost) {
        onLost();
    }
}

}  // namespace

void relockLostConnection(Display* display) {
    LockDisplay(display);
}

void silenceXlibIOErrors() {
    XSetIOErrorHandler(&ignoreIOError);
}

void watchQtXlibConnection(std::function<void()> onLost) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return;
    }
    silenceXlibIOErrors();
    g_onQtConnectionLost = std::move(onLost);
    // A null handler is Xlib's default again.
    XSetIOErrorExitHandler(display, g_onQtConnectionLost ? &qtConnectionLost : nullptr, nullptr);
}
