#include "TrayTestSupport.h"

#include "support/X11Display.h"

#include <QThread>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

HostProcess::HostProcess(const QString& program, const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    m_process.waitForStarted();
}

HostProcess::~HostProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

bool HostProcess::isRunning() const {
    return m_process.state() == QProcess::Running;
}

using testing_support::DisplayPtr;

WindowPlace placeOf(unsigned long xWindow) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    WindowPlace place;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (!display || !XQueryTree(display, xWindow, &root, &parent, &children, &childCount)) {
        return place;
    }
    if (children) {
        XFree(children);
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, xWindow, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, xWindow, root, attributes.width / 2, attributes.height / 2, &x, &y,
                          &child);
    place.isEmbedded = parent != root && attributes.map_state == IsViewable;
    place.center = QPoint(x, y);
    return place;
}

QStringList netWmState(unsigned long xWindow) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    QStringList names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (!display ||
        XGetWindowProperty(display, xWindow, XInternAtom(display, "_NET_WM_STATE", False), 0, 1024, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) != Success) {
        return names;
    }
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        char* name = XGetAtomName(display, atoms[i]);
        names << QString::fromLatin1(name);
        XFree(name);
    }
    if (data) {
        XFree(data);
    }
    return names;
}

unsigned long activeWindow() {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (!display || XGetWindowProperty(display, DefaultRootWindow(display),
                                       XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &remaining, &data) != Success) {
        return 0;
    }
    const unsigned long window = count == 1 ? *reinterpret_cast<const Window*>(data) : 0;
    if (data) {
        XFree(data);
    }
    return window;
}

void requestActivation(unsigned long xWindow) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    if (!display) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: the user's own request
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

bool hasWindowManager() {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    return display && XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != 0;
}

bool managesNewWindows() {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    if (!display) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    bool managed = false;
    for (int i = 0; i < 25 && !managed; ++i) {
        QThread::msleep(20);
        Window probeRoot = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, probe, &probeRoot, &parent, &children, &childCount)) {
            managed = parent != root;
        }
        if (children) {
            XFree(children);
        }
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

void clickAt(QPoint globalPosition, int button) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    if (!display) {
        return;
    }
    XTestFakeMotionEvent(display, -1, globalPosition.x(), globalPosition.y(), CurrentTime);
    XSync(display, False);
    // Let the pointer's arrival be seen before the press, as a hand's would be.
    QThread::msleep(30);
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(display, False);
}

void typeChord(const QList<unsigned long>& keysyms) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    if (!display) {
        return;
    }
    for (const unsigned long keysym : keysyms) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
    }
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *keysym), False, CurrentTime);
    }
    XSync(display, False);
}
