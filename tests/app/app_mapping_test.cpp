// The whole program in this process on a real X server: an SDL virtual pad, the real XTest output and a
// separate X client in front. Ticking ACTIVE_MAPPING makes a press of B type Escape into that client; the
// hot key Super + Shift + M switches mapping off again through the same handler.
#include "app/ZandrelApp.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/TestSupport.h"
#include "support/X11Display.h"
#include "support/XKeyReceiver.h"
#include "ui/ContentView.h"
#include "ui/ContentViewModel.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

std::size_t escapePresses(const XKeyReceiver& receiver) {
    std::size_t count = 0;
    for (const XKeyReceiver::Event& event : receiver.events(XKeyReceiver::Type::keyPress)) {
        count += event.keysym == XK_Escape ? 1 : 0;
    }
    return count;
}

void pressSuperShiftM() {
    const testing_support::DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    ASSERT_NE(display, nullptr);
    const auto key = [display](KeySym keysym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down, CurrentTime);
        XSync(display, False);
    };
    key(XK_Super_L, true);
    key(XK_Shift_L, true);
    key(XK_m, true);
    key(XK_m, false);
    key(XK_Shift_L, false);
    key(XK_Super_L, false);
}

TEST(AppMapping, CheckboxOnTypesTheMappedKeyIntoTheWindowInFrontAndTheHotKeySwitchesOff) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ZandrelApp app;
    app.window().show();
    ContentView& content = *app.window().contentView();
    ASSERT_TRUE(waitUntil([&] { return content.model().isEnabled() == false && app.window().isVisible(); }));

    auto pad = SdlVirtualPad::attach(app.controllerServices(),
                                     {0x045e, 0x02ea, QStringLiteral("Zandrel Test Pad"), true});
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(waitUntil([&] { return content.controllerManager().isControllerConnected(); }, 10s));

    XKeyReceiver receiver;
    ASSERT_TRUE(receiver.isOpen()) << receiver.error();
    const auto pressB = [&] {
        receiver.focus();
        pad->setButton(GamepadButton::buttonB, true);
        processEventsFor(30ms);
        pad->setButton(GamepadButton::buttonB, false);
    };

    pressB();
    processEventsFor(300ms);
    EXPECT_EQ(escapePresses(receiver), 0u) << "mapping is off at launch";

    auto* checkbox = app.window().findChild<QCheckBox*>(QStringLiteral("mappingCheckbox"));
    ASSERT_NE(checkbox, nullptr);
    QTest::mouseClick(checkbox, Qt::LeftButton, {}, QPoint(8, checkbox->height() / 2));
    ASSERT_TRUE(content.model().isEnabled());

    pressB();
    ASSERT_TRUE(waitUntil([&] { return escapePresses(receiver) >= 1; }, 5s)) << "B types Escape";
    processEventsFor(200ms);
    EXPECT_EQ(escapePresses(receiver), 1u) << "one press, one tap";

    pressSuperShiftM();
    ASSERT_TRUE(waitUntil([&] { return !content.model().isEnabled(); }, 5s)) << "the hot key switches off";
    EXPECT_FALSE(checkbox->isChecked());
    receiver.clear();
    pressB();
    processEventsFor(300ms);
    EXPECT_EQ(escapePresses(receiver), 0u);
}

}  // namespace

namespace {

TEST(AppExit, ClosingTheWindowEndsTheEventLoop) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ZandrelApp app;
    QTimer::singleShot(200, &app.window(), [&app] { app.window().close(); });
    // A second timer would end a loop that the close did not: its exit code tells them apart.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(app.run(), 0);
}

}  // namespace
