#include "platform/x11/XTestOutput.h"

#include "common/EvdevKeyCodes.h"
#include "common/Mutex.h"
#include "common/ScrollNotches.h"
#include "platform/x11/XlibConnectionLoss.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
// Xlib's window class constant InputOutput would shadow our interface of that name; it is not used here.
#undef InputOutput

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The X server numbers keys from 8: keycode = evdev code + 8 on every evdev-based server (Xorg, Xwayland,
// Xvfb).
constexpr unsigned int kEvdevToXKeycode = 8;

// Core pointer buttons: 1 left, 2 middle, 3 right; 4/5 one wheel notch up/down; 6/7 one notch left/right.
constexpr unsigned int kLeftButton = 1;
constexpr unsigned int kMiddleButton = 2;
constexpr unsigned int kRightButton = 3;
constexpr unsigned int kWheelUp = 4;
constexpr unsigned int kWheelDown = 5;
constexpr unsigned int kWheelLeft = 6;
constexpr unsigned int kWheelRight = 7;

unsigned int coreButton(MouseButton button) {
    switch (button) {
        case MouseButton::left:
            return kLeftButton;
        case MouseButton::right:
            return kRightButton;
        case MouseButton::middle:
            return kMiddleButton;
    }
    return kLeftButton;
}

// The evdev code of a key or a modifier key.
unsigned int evdevCodeOf(const OutputTarget& target) {
    if (const auto* key = std::get_if<KeyboardKey>(&target)) {
        return evdevKeyCode(*key);
    }
    return evdevModifierCode(std::get<KeyModifier>(target));
}

class XTestOutput final : public InputOutput {
public:
    XTestOutput(Display* display, InputReach reach, std::function<void()> onDisplayLost)
        : m_display(display), m_reach(reach), m_onDisplayLost(std::move(onDisplayLost)) {
        // Instead of Xlib's exit() on the thread whose call found the server gone (XlibConnectionLoss.h).
        XSetIOErrorExitHandler(m_display, &XTestOutput::connectionLost, this);
    }
    // A lost connection stays open: Xlib keeps it locked for the thread that found it lost, so closing it
    // from this one could wait for ever. The program is ending then anyway; the connection is kept where
    // the leak checker sees it kept.
    ~XTestOutput() override {
        if (m_lost) {
            static auto* const abandoned = new std::vector<Display*>;
            abandoned->push_back(m_display);
        } else {
            XCloseDisplay(m_display);
        }
    }

    bool isTrusted(bool) override { return true; }

    bool post(OutputTarget target, Press press) override {
        const bool down = press == Press::down;
        if (const auto* button = std::get_if<MouseButton>(&target)) {
            return fakeButton(coreButton(*button), down);
        }
        return fakeKeycode(evdevCodeOf(target), down);
    }

    bool movePointerBy(int dx, int dy) override {
        MutexLock lock(m_mutex);
        if (m_lost) {
            return false;
        }
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &windowX, &windowY,
                      &mask);
        if (root == 0) {
            return false;
        }
        // Absolute motion on the screen the pointer is on; the server clamps it to that screen.
        const int screen = screenOf(root);
        const bool posted = XTestFakeMotionEvent(m_display, screen, saturatedAdd(x, dx), saturatedAdd(y, dy),
                                                 CurrentTime) != 0;
        // A round trip: the server has moved the pointer before this returns, so an event another
        // device sends next (a click beside uinput) comes after the move.
        XSync(m_display, False);
        return posted;
    }

    void scrollByPixels(int vertical, int horizontal) override {
        MutexLock lock(m_mutex);
        if (m_lost) {
            return;
        }
        clickNotches(m_vertical.add(vertical), kWheelUp, kWheelDown);
        clickNotches(m_horizontal.add(horizontal), kWheelRight, kWheelLeft);
        XFlush(m_display);
    }

    void endScroll() override {
        MutexLock lock(m_mutex);
        m_vertical.end();
        m_horizontal.end();
    }

    InputReach reach() const override { return m_reach; }
    QString name() const override { return QStringLiteral("XTest"); }

private:
    // m_mutex held. A down is flushed; an up is a round trip, so the server has it before this returns: the
    // process may die right after letting go (a second ending signal), and the server drops the requests
    // it has not yet read from a client that is gone, which would leave the key down.
    void flushOrSync(bool down) REQUIRES(m_mutex) {
        if (down) {
            XFlush(m_display);
        } else {
            XSync(m_display, False);
        }
    }

    bool fakeKeycode(unsigned int evdevCode, bool down) {
        MutexLock lock(m_mutex);
        if (m_lost) {
            return false;
        }
        const bool posted =
            XTestFakeKeyEvent(m_display, evdevCode + kEvdevToXKeycode, down ? True : False, CurrentTime) != 0;
        flushOrSync(down);
        return posted && !m_lost;
    }

    // Xlib's exit handler: runs inside the call that found the server gone, so under m_mutex, on that
    // call's thread. From now on m_display is never used again.
    static void connectionLost(Display* display, void* output) {
        relockLostConnection(display);
        auto* self = static_cast<XTestOutput*>(output);
        self->m_mutex.assertHeld();
        if (std::exchange(self->m_lost, true)) {
            return;
        }
        if (self->m_onDisplayLost) {
            self->m_onDisplayLost();
        }
    }

    bool fakeButton(unsigned int button, bool down) {
        MutexLock lock(m_mutex);
        if (m_lost) {
            return false;
        }
        const bool posted = XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime) != 0;
        flushOrSync(down);
        return posted && !m_lost;
    }

    bool clickLocked(unsigned int button) {
        const bool down = XTestFakeButtonEvent(m_display, button, True, CurrentTime) != 0;
        const bool up = XTestFakeButtonEvent(m_display, button, False, CurrentTime) != 0;
        return down && up;
    }

    void clickNotches(int notches, unsigned int positiveButton, unsigned int negativeButton) {
        const unsigned int button = notches > 0 ? positiveButton : negativeButton;
        for (int i = notches > 0 ? notches : -notches; i > 0; --i) {
            clickLocked(button);
        }
    }

    int screenOf(Window root) const {
        for (int screen = 0; screen < ScreenCount(m_display); ++screen) {
            if (RootWindow(m_display, screen) == root) {
                return screen;
            }
        }
        return DefaultScreen(m_display);
    }

    static int saturatedAdd(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        // X coordinates are 16-bit on the wire; the server clamps to the screen within that range.
        return static_cast<int>(std::clamp<long long>(sum, -32768, 32767));
    }

    Mutex m_mutex;  // guards every use of m_display too
    Display* const m_display;
    const InputReach m_reach;
    const std::function<void()> m_onDisplayLost;
    bool m_lost GUARDED_BY(m_mutex) = false;  // the connection is gone
    ScrollNotches m_vertical GUARDED_BY(m_mutex);
    ScrollNotches m_horizontal GUARDED_BY(m_mutex);
};

class XTestStuckInputRelease final : public StuckInputRelease {
public:
    explicit XTestStuckInputRelease(Display* display) : m_display(display) {
        XSetIOErrorExitHandler(m_display, &XTestStuckInputRelease::connectionLost, this);
    }
    ~XTestStuckInputRelease() override {
        // As XTestOutput: a lost connection is left open.
        if (!m_lost) {
            XCloseDisplay(m_display);
        }
    }

    std::vector<OutputTarget> releaseIfDown(const std::vector<OutputTarget>& targets) override {
        const Down before = queryDown();
        std::vector<OutputTarget> wasDown;
        for (const OutputTarget& target : targets) {
            if (!m_lost && before.has(target)) {
                wasDown.push_back(target);
                post(target);
            }
        }
        // The round trip of the query: the server has handled the releases before it answers.
        const Down after = queryDown();
        std::vector<OutputTarget> released;
        for (const OutputTarget& target : wasDown) {
            if (!m_lost && !after.has(target)) {
                released.push_back(target);
            }
        }
        return released;
    }

private:
    struct Down {
        char keys[32] = {};
        unsigned int buttons = 0;

        bool has(const OutputTarget& target) const {
            if (const auto* button = std::get_if<MouseButton>(&target)) {
                return (buttons & buttonMask(*button)) != 0;
            }
            const unsigned int keycode = keycodeOf(target);
            return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8) & 1u) != 0;
        }
    };

    static unsigned int keycodeOf(const OutputTarget& target) {
        return evdevCodeOf(target) + kEvdevToXKeycode;
    }

    static unsigned int buttonMask(MouseButton button) {
        switch (button) {
            case MouseButton::left:
                return Button1Mask;
            case MouseButton::middle:
                return Button2Mask;
            case MouseButton::right:
                return Button3Mask;
        }
        return Button1Mask;
    }

    Down queryDown() {
        Down down;
        if (m_lost) {
            return down;
        }
        XQueryKeymap(m_display, down.keys);
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &windowX, &windowY,
                      &down.buttons);
        return down;
    }

    void post(const OutputTarget& target) {
        if (const auto* button = std::get_if<MouseButton>(&target)) {
            XTestFakeButtonEvent(m_display, coreButton(*button), False, CurrentTime);
        } else {
            XTestFakeKeyEvent(m_display, keycodeOf(target), False, CurrentTime);
        }
    }

    static void connectionLost(Display* display, void* release) {
        relockLostConnection(display);
        static_cast<XTestStuckInputRelease*>(release)->m_lost = true;
    }

    Display* const m_display;
    bool m_lost = false;
};

// Xwayland 23.1 and later say so with an extension; every Xwayland names its RandR outputs "XWAYLAND0",
// "XWAYLAND1", ... (Xorg names them after the connectors, Xvfb "screen").
bool isXwayland(Display* display) {
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase)) {
        return true;
    }
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return false;
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    bool found = false;
    for (int i = 0; resources && i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        found = output && std::strncmp(output->name, "XWAYLAND", 8) == 0;
        if (output) {
            XRRFreeOutputInfo(output);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    return found;
}

// The display named by $DISPLAY when it has XTEST, and when `realServerOnly` it is not Xwayland.
Display* openDisplay(bool realServerOnly) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    silenceXlibIOErrors();
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    const bool usable = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) &&
                        !(realServerOnly && isXwayland(display));
    if (!usable) {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

}  // namespace

std::unique_ptr<InputOutput> createXTestOutput(InputReach reach, std::function<void()> onDisplayLost) {
    Display* display = openDisplay(false);
    return display ? std::make_unique<XTestOutput>(display, reach, std::move(onDisplayLost)) : nullptr;
}

std::unique_ptr<StuckInputRelease> createXTestStuckInputRelease() {
    Display* display = openDisplay(false);
    return display ? std::make_unique<XTestStuckInputRelease>(display) : nullptr;
}

std::unique_ptr<PointerOutput> createXTestPointerOutput(std::function<void()> onDisplayLost) {
    Display* display = openDisplay(true);
    return display ? std::make_unique<XTestOutput>(display, InputReach::everyWindow, std::move(onDisplayLost))
                   : nullptr;
}
