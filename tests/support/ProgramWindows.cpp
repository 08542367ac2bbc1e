#include "support/ProgramWindows.h"

#include "support/X11Display.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

unsigned long pidOf(Display* display, Window window, Atom pidAtom) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        pid = count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
        XFree(data);
    }
    return pid;
}

}  // namespace

std::vector<ProgramWindow> windowsOfProcess(qint64 pid) {
    const testing_support::DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    std::vector<ProgramWindow> found;
    if (!display) {
        return found;
    }
    const Window rootWindow = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::vector<Window> pending{rootWindow};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            continue;
        }
        pending.insert(pending.end(), children, children + count);
        if (children) {
            XFree(children);
        }
        if (window == rootWindow || pidOf(display, window, pidAtom) != static_cast<unsigned long>(pid)) {
            continue;
        }
        ProgramWindow program;
        program.id = window;
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            program.title = QString::fromUtf8(name);
            XFree(name);
        }
        XWindowAttributes attributes;
        program.isViewable =
            XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
        program.isChildOfRoot = parent == rootWindow;
        found.push_back(program);
    }
    return found;
}

unsigned long mainWindowOf(qint64 pid) {
    for (const ProgramWindow& window : windowsOfProcess(pid)) {
        if (window.title.startsWith(QStringLiteral("ORVANDEL"))) {
            return window.id;
        }
    }
    return 0;
}
