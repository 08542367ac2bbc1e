#include "platform/x11/X11HotkeyService.h"
#include "support/PrivateXServer.h"
#include "support/TestSupport.h"
#include "support/X11Display.h"
#include "system/HotkeyManager.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

// Xlib last: its macros (None, Bool, Status) clash with names in the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// After Xlib too, for the same reason.
#include "support/X11GrabProbe.h"

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::DisplayPtr;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// Which of the eight modifiers (0 Shift ... 7 Mod5) holds `keycode`, or -1.
int modifierOf(Display* display, KeyCode keycode) {
    XModifierKeymap* map = XGetModifierMapping(display);
    int found = -1;
    for (int modifier = 0; modifier < 8 && found < 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == keycode) {
                found = modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return found;
}

// A user at the keyboard, typing through XTest on a connection of its own.
class Keyboard {
public:
    Keyboard() : m_display(XOpenDisplay(nullptr)) {}

    Display* display() const { return m_display.get(); }

    void tap(KeySym keysym) {
        key(keysym, true);
        key(keysym, false);
    }

    void key(KeySym keysym, bool down) {
        XTestFakeKeyEvent(m_display.get(), XKeysymToKeycode(m_display.get(), keysym), down, CurrentTime);
        XSync(m_display.get(), False);
    }

    // Super + Shift + M, pressed and released. Waits between presses so that no two share a server time
    // stamp (a release and a press with the same one are key repeat).
    void pressHotkey() {
        key(XK_Super_L, true);
        key(XK_Shift_L, true);
        tap(XK_m);
        key(XK_Shift_L, false);
        key(XK_Super_L, false);
        processEventsFor(20ms);
    }

    bool isLockOn(unsigned int mask) {
        XkbStateRec xkbState;
        XkbGetState(m_display.get(), XkbUseCoreKbd, &xkbState);
        return xkbState.locked_mods & mask;
    }

private:
    DisplayPtr m_display;
};

class X11HotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server";
        ASSERT_NE(keyboard.display(), nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(keyboard.display(), &event, &error, &major, &minor));
        // The server's keymap must put Super on Mod4 and NumLock on Mod2, as desktops do.
        ASSERT_EQ(modifierOf(keyboard.display(), XKeysymToKeycode(keyboard.display(), XK_Super_L)),
                  Mod4MapIndex);
        ASSERT_EQ(modifierOf(keyboard.display(), XKeysymToKeycode(keyboard.display(), XK_Num_Lock)),
                  Mod2MapIndex);
    }

    Keyboard keyboard;
    std::unique_ptr<HotkeyService> service = createX11HotkeyService();
};

TEST_F(X11HotkeyTest, EachPressRunsTheActionOnceAlsoWithNumLockAndCapsLockOn) {
    CapturedStdout out;
    HotkeyManager manager(*service);
    int presses = 0;
    manager.registerHotkey([&] { ++presses; });
    ASSERT_EQ(out.lines(), QStringList{QStringLiteral("✅ 热键已注册: Super + Shift + M")});

    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 2; }));

    const struct {
        KeySym lock;
        unsigned int mask;
    } locks[] = {{XK_Num_Lock, Mod2Mask}, {XK_Caps_Lock, LockMask}};
    for (const auto& lock : locks) {
        keyboard.tap(lock.lock);
        ASSERT_TRUE(keyboard.isLockOn(lock.mask));
        const int expected = presses + 1;
        keyboard.pressHotkey();
        EXPECT_TRUE(waitUntil([&] { return presses == expected; })) << "lock " << lock.lock;
        keyboard.tap(lock.lock);
        ASSERT_FALSE(keyboard.isLockOn(lock.mask));
    }

    // M alone, or with Shift only, is not the hot key.
    keyboard.tap(XK_m);
    keyboard.key(XK_Shift_L, true);
    keyboard.tap(XK_m);
    keyboard.key(XK_Shift_L, false);
    processEventsFor(200ms);
    EXPECT_EQ(presses, 4);
}

// A hold of ours that keeps Ctrl (or Alt) down adds it to the server's modifier state: while the output says
// so, the combination is also taken with it, in every lock variant. The user's own Ctrl + Super + Shift + M
// stays free at all other times, for whichever program wants it.
TEST_F(X11HotkeyTest, WhileOurOwnHoldKeepsCtrlOrAltDownTheHotKeyStillFiresOnce) {
    HotkeyManager manager(*service);
    int presses = 0;
    std::function<void()> onPress;
    manager.registerHotkey([&] {
        ++presses;
        if (onPress) {
            onPress();
        }
    });
    const unsigned int combination = Mod4Mask | ShiftMask;
    const unsigned int locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    // Which of the extra modifier sets another client finds taken, in every lock variant.
    const auto takenWith = [&](unsigned int extra) {
        int taken = 0;
        for (const unsigned int lock : locks) {
            taken += testing_support::isFreeToGrabM(combination | extra | lock) ? 0 : 1;
        }
        return taken;
    };

    // The user's own Ctrl with the combination is not ours.
    keyboard.key(XK_Control_L, true);
    keyboard.pressHotkey();
    processEventsFor(100ms);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(takenWith(ControlMask), 0);

    // Our hold's Ctrl, as the output reports it.
    manager.ownModifiersChanged(KeyModifiers().with(KeyModifier::ctrl));
    processEventsFor(50ms);
    EXPECT_EQ(takenWith(ControlMask), 4);
    EXPECT_EQ(takenWith(Mod1Mask), 0);
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    keyboard.tap(XK_Num_Lock);
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 2; }));
    keyboard.tap(XK_Num_Lock);
    keyboard.tap(XK_m);
    processEventsFor(100ms);
    EXPECT_EQ(presses, 2) << "M alone, under our Ctrl, is not the hot key";

    // Ctrl and Alt: every mix of the two, four lock variants each (twelve grabs beside the four of the
    // combination itself).
    manager.ownModifiersChanged(KeyModifiers().with(KeyModifier::ctrl).with(KeyModifier::alt));
    processEventsFor(50ms);
    EXPECT_EQ(takenWith(ControlMask) + takenWith(Mod1Mask) + takenWith(ControlMask | Mod1Mask), 12);
    keyboard.key(XK_Alt_L, true);
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 3; }));
    keyboard.key(XK_Alt_L, false);

    // The hot key ends our hold while M is still down (mapping off lets go of Ctrl): that press still
    // comes up, and the next press of the combination alone fires.
    onPress = [&] {
        keyboard.key(XK_Control_L, false);
        manager.ownModifiersChanged({});
    };
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 4; }));
    onPress = nullptr;
    processEventsFor(50ms);
    EXPECT_EQ(takenWith(ControlMask) + takenWith(Mod1Mask) + takenWith(ControlMask | Mod1Mask), 0);
    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return presses == 5; }));
    keyboard.tap(XK_m);
    processEventsFor(100ms);
    EXPECT_EQ(presses, 5);
}

// Another client holding the combination with Ctrl keeps it: the hot key registers as before, and while
// our hold keeps Ctrl down that press is theirs.
TEST_F(X11HotkeyTest, AnotherClientsGrabWithCtrlStaysTheirsAndTheHotKeyStillRegisters) {
    Display* other = keyboard.display();
    const KeyCode m = XKeysymToKeycode(other, XK_m);
    const unsigned int withCtrl = Mod4Mask | ShiftMask | ControlMask;
    XGrabKey(other, m, withCtrl, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    CapturedStdout out;
    HotkeyManager manager(*service);
    int presses = 0;
    manager.ownModifiersChanged(KeyModifiers().with(KeyModifier::ctrl));
    processEventsFor(50ms);
    manager.registerHotkey([&] { ++presses; });
    EXPECT_EQ(out.lines(), QStringList{QStringLiteral("✅ 热键已注册: Super + Shift + M")});
    keyboard.key(XK_Control_L, true);
    keyboard.pressHotkey();
    keyboard.key(XK_Control_L, false);
    processEventsFor(100ms);
    EXPECT_EQ(presses, 0);

    XUngrabKey(other, m, withCtrl, DefaultRootWindow(other));
    XSync(other, False);
    manager.ownModifiersChanged({});
    processEventsFor(50ms);
    keyboard.pressHotkey();
    EXPECT_TRUE(waitUntil([&] { return presses == 1; }));
}

TEST_F(X11HotkeyTest, HoldingTheCombinationIsOnePressDespiteKeyRepeat) {
    unsigned int delay = 0;
    unsigned int interval = 0;
    XkbGetAutoRepeatRate(keyboard.display(), XkbUseCoreKbd, &delay, &interval);
    XAutoRepeatOn(keyboard.display());
    XkbSetAutoRepeatRate(keyboard.display(), XkbUseCoreKbd, 100, 20);
    XSync(keyboard.display(), False);
    HotkeyManager manager(*service);
    int presses = 0;
    manager.registerHotkey([&] { ++presses; });

    keyboard.key(XK_Super_L, true);
    keyboard.key(XK_Shift_L, true);
    keyboard.key(XK_m, true);
    processEventsFor(600ms);  // several repeats at 20 ms after the 100 ms delay
    keyboard.key(XK_m, false);
    keyboard.key(XK_Shift_L, false);
    keyboard.key(XK_Super_L, false);
    processEventsFor(100ms);
    XkbSetAutoRepeatRate(keyboard.display(), XkbUseCoreKbd, delay, interval);
    XSync(keyboard.display(), False);
    EXPECT_EQ(presses, 1);
}

TEST_F(X11HotkeyTest, RegisteringTwiceRunsOnlyTheSecondAction) {
    HotkeyManager manager(*service);
    int first = 0;
    int second = 0;
    manager.registerHotkey([&] { ++first; });
    manager.registerHotkey([&] { ++second; });

    keyboard.pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    processEventsFor(100ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(X11HotkeyTest, ACombinationHeldByAnotherClientFailsWithItsXError) {
    Display* other = keyboard.display();
    const KeyCode m = XKeysymToKeycode(other, XK_m);
    XGrabKey(other, m, Mod4Mask | ShiftMask, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    CapturedStdout out;
    int presses = 0;
    {
        HotkeyManager manager(*service);
        manager.registerHotkey([&] { ++presses; });
        EXPECT_EQ(out.lines(), QStringList{QStringLiteral("❌ 热键注册失败: %1").arg(BadAccess)});
        keyboard.pressHotkey();
        processEventsFor(100ms);
        EXPECT_EQ(presses, 0);
    }
    EXPECT_EQ(out.lines().size(), 1) << "nothing to release";

    // Once the other client lets go, registering again succeeds.
    XUngrabKey(other, m, Mod4Mask | ShiftMask, DefaultRootWindow(other));
    XSync(other, False);
    HotkeyManager manager(*service);
    manager.registerHotkey([&] { ++presses; });
    keyboard.pressHotkey();
    EXPECT_TRUE(waitUntil([&] { return presses == 1; }));
}

TEST_F(X11HotkeyTest, WithoutAnXDisplayRegistrationFailsWithItsOwnStatus) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4242");  // no server there
    CapturedStdout out;
    auto noDisplay = createX11HotkeyService();
    {
        HotkeyManager manager(*noDisplay);
        manager.registerHotkey([] {});
    }
    qputenv("DISPLAY", display);
    EXPECT_EQ(out.lines(), QStringList{QStringLiteral("❌ 热键注册失败: %1").arg(x11HotkeyNoDisplayStatus)});
}

// The X server of the hot key's connection dies: the service says so once, on the main thread (the
// program then ends, DisplayLoss), and the process goes on.
TEST_F(X11HotkeyTest, WhenItsXServerDiesTheLossIsReportedOnceOnTheMainThread) {
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    int losses = 0;
    bool onMainThread = false;
    auto watched = createX11HotkeyService([&] {
        ++losses;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display().toLocal8Bit());
    const int status = watched->registerHotkey(
        KeyboardKey::m, HotkeyModifier::command | HotkeyModifier::shift, HotkeyIdentity{}, [] {});
    qputenv("DISPLAY", display);
    ASSERT_EQ(status, 0);

    server.kill();
    ASSERT_TRUE(waitUntil([&] { return losses > 0; }));
    processEventsFor(100ms);
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(onMainThread);
}

}  // namespace
