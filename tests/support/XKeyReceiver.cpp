#include "support/XKeyReceiver.h"

#include <QCoreApplication>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

struct XKeyReceiver::Connection {
    Display* display = nullptr;
    Window window = 0;
};

namespace {

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask;

}  // namespace

XKeyReceiver::XKeyReceiver(const char* displayName) : m_x(std::make_unique<Connection>()) {
    m_x->display = XOpenDisplay(displayName);
    if (!m_x->display) {
        m_error = "cannot open the X display";
        return;
    }
    Display* display = m_x->display;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = kEventMask;
    attributes.background_pixel = BlackPixel(display, screen);
    m_x->window = XCreateWindow(display, RootWindow(display, screen), 0, 0, DisplayWidth(display, screen),
                                DisplayHeight(display, screen), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixel, &attributes);
    XMapRaised(display, m_x->window);
    // Focus can only go to a viewable window: wait for the map before taking it.
    XEvent event;
    XWindowEvent(display, m_x->window, StructureNotifyMask, &event);
    while (event.type != MapNotify) {
        XWindowEvent(display, m_x->window, StructureNotifyMask, &event);
    }
    XSetInputFocus(display, m_x->window, RevertToParent, CurrentTime);
    XSync(display, False);

    if (pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        m_error = "cannot create the wake pipe";
        return;
    }
    m_open = true;
    m_reader = std::thread([this] { run(); });
}

XKeyReceiver::~XKeyReceiver() {
    if (m_reader.joinable()) {
        m_stopping = true;
        wake();
        m_reader.join();
    }
    for (int fd : m_wakePipe) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (m_x->display) {
        if (m_x->window) {
            XDestroyWindow(m_x->display, m_x->window);
        }
        XCloseDisplay(m_x->display);
    }
}

void XKeyReceiver::focus() {
    std::lock_guard lock(m_xMutex);
    if (m_open) {
        XRaiseWindow(m_x->display, m_x->window);
        XSetInputFocus(m_x->display, m_x->window, RevertToParent, CurrentTime);
        XSync(m_x->display, False);
    }
    // XSync may have queued events inside Xlib that the socket no longer signals.
    wake();
}

XKeyReceiver::Point XKeyReceiver::pointer() {
    Point location;
    {
        std::lock_guard lock(m_xMutex);
        Window root = 0;
        Window child = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(m_x->display, DefaultRootWindow(m_x->display), &root, &child, &location.x, &location.y,
                      &windowX, &windowY, &mask);
    }
    wake();
    return location;
}

unsigned int XKeyReceiver::pointerButtonsDown() {
    unsigned int mask = 0;
    {
        std::lock_guard lock(m_xMutex);
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        XQueryPointer(m_x->display, DefaultRootWindow(m_x->display), &root, &child, &x, &y, &windowX,
                      &windowY, &mask);
    }
    wake();
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) / Button1Mask;
}

bool XKeyReceiver::isKeyDown(unsigned int keycode) {
    char keys[32] = {};
    {
        std::lock_guard lock(m_xMutex);
        XQueryKeymap(m_x->display, keys);
    }
    wake();
    return keycode < 256 && (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8) & 1u) != 0;
}

void XKeyReceiver::warpPointer(Point to) {
    {
        std::lock_guard lock(m_xMutex);
        XWarpPointer(m_x->display, None, DefaultRootWindow(m_x->display), 0, 0, 0, 0, to.x, to.y);
        XSync(m_x->display, False);
    }
    wake();
}

XKeyReceiver::Point XKeyReceiver::screenSize() {
    std::lock_guard lock(m_xMutex);
    const int screen = DefaultScreen(m_x->display);
    return {DisplayWidth(m_x->display, screen), DisplayHeight(m_x->display, screen)};
}

void XKeyReceiver::wake() {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(m_wakePipe[1], &byte, 1);
}

void XKeyReceiver::run() {
    pollfd fds[2] = {{ConnectionNumber(m_x->display), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    for (;;) {
        {
            std::lock_guard lock(m_xMutex);
            while (XPending(m_x->display) > 0) {
                XEvent event;
                XNextEvent(m_x->display, &event);
                const auto at = std::chrono::steady_clock::now();
                Event recorded;
                recorded.at = at;
                switch (event.type) {
                    case KeyPress:
                    case KeyRelease:
                        recorded.type = event.type == KeyPress ? Type::keyPress : Type::keyRelease;
                        recorded.keysym = XLookupKeysym(&event.xkey, 0);
                        recorded.keycode = event.xkey.keycode;
                        recorded.x = event.xkey.x_root;
                        recorded.y = event.xkey.y_root;
                        recorded.serverTime = event.xkey.time;
                        break;
                    case ButtonPress:
                    case ButtonRelease:
                        recorded.type = event.type == ButtonPress ? Type::buttonPress : Type::buttonRelease;
                        recorded.button = event.xbutton.button;
                        recorded.x = event.xbutton.x_root;
                        recorded.y = event.xbutton.y_root;
                        recorded.serverTime = event.xbutton.time;
                        break;
                    case MotionNotify:
                        recorded.x = event.xmotion.x_root;
                        recorded.y = event.xmotion.y_root;
                        recorded.serverTime = event.xmotion.time;
                        break;
                    default:
                        continue;
                }
                {
                    std::lock_guard recordLock(m_mutex);
                    m_events.push_back(recorded);
                    m_lastAt = at;
                }
                m_arrived.notify_all();
            }
        }
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents) {
            char bytes[16];
            [[maybe_unused]] const auto drained = read(m_wakePipe[0], bytes, sizeof bytes);
            if (m_stopping) {
                return;
            }
        }
    }
}

std::size_t XKeyReceiver::countLocked(const Type* type) const {
    if (!type) {
        return m_events.size();
    }
    std::size_t count = 0;
    for (const Event& event : m_events) {
        count += event.type == *type ? 1 : 0;
    }
    return count;
}

bool XKeyReceiver::waitForEvents(std::size_t count, std::chrono::milliseconds timeout) {
    return waitFor([&] { return countLocked(nullptr) >= count; }, timeout);
}

bool XKeyReceiver::waitForEvents(Type type, std::size_t count, std::chrono::milliseconds timeout) {
    return waitFor([&] { return countLocked(&type) >= count; }, timeout);
}

bool XKeyReceiver::waitUntil(const std::function<bool(const std::vector<Event>&)>& condition,
                             std::chrono::milliseconds timeout) {
    return waitFor([&] { return condition(m_events); }, timeout);
}

bool XKeyReceiver::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The program under test hands presses to its main thread: a wait on that thread keeps its event
    // loop running, or the test would wait for itself.
    QCoreApplication* application = QCoreApplication::instance();
    const bool onEventLoopThread = application && application->thread() == QThread::currentThread();
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (condition()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // In slices: a condition on the clock (settle()) changes without an event arriving.
        m_arrived.wait_until(lock, std::min(deadline, now + kWaitSlice));
        if (!onEventLoopThread) {
            continue;
        }
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        lock.lock();
    }
}

std::vector<XKeyReceiver::Event> XKeyReceiver::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<XKeyReceiver::Event> XKeyReceiver::events(Type type) const {
    std::lock_guard lock(m_mutex);
    std::vector<Event> matching;
    for (const Event& event : m_events) {
        if (event.type == type) {
            matching.push_back(event);
        }
    }
    return matching;
}

void XKeyReceiver::clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

void XKeyReceiver::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    waitFor([&] { return std::chrono::steady_clock::now() - m_lastAt >= quiet; }, timeout);
}
