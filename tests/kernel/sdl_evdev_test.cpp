// SDL reading a real kernel gamepad through evdev: the uinput pad must reach our SDL backend as a
// controller with the right name, type and profile, and its buttons and sticks must reach the profile's
// snapshot and press handlers.

#include "interfaces/ControllerServices.h"
#include "kernel/KernelUinputGamepad.h"
#include "platform/sdl/SdlControllerServices.h"
#include "support/ButtonChangeRecorder.h"
#include "support/RecordingObserver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

// A kernel input change that presses one of the sixteen elements, and the change that releases it.
struct PressCase {
    const char* name;
    int type;
    int code;
    int pressedValue;
    GamepadButton button;
};

// xpad's layout: BTN_NORTH is the Xbox X (left) button and BTN_WEST the Y (top) button; the d-pad is the
// hat, the triggers ABS_Z and ABS_RZ.
const PressCase kPressCases[] = {
    {"south", EV_KEY, BTN_SOUTH, 1, GamepadButton::buttonA},
    {"east", EV_KEY, BTN_EAST, 1, GamepadButton::buttonB},
    {"north", EV_KEY, BTN_NORTH, 1, GamepadButton::buttonX},
    {"west", EV_KEY, BTN_WEST, 1, GamepadButton::buttonY},
    {"tl", EV_KEY, BTN_TL, 1, GamepadButton::leftShoulder},
    {"tr", EV_KEY, BTN_TR, 1, GamepadButton::rightShoulder},
    {"thumbl", EV_KEY, BTN_THUMBL, 1, GamepadButton::leftThumbstick},
    {"thumbr", EV_KEY, BTN_THUMBR, 1, GamepadButton::rightThumbstick},
    {"start", EV_KEY, BTN_START, 1, GamepadButton::menu},
    {"select", EV_KEY, BTN_SELECT, 1, GamepadButton::options},
    {"hat up", EV_ABS, ABS_HAT0Y, -1, GamepadButton::dpadUp},
    {"hat down", EV_ABS, ABS_HAT0Y, 1, GamepadButton::dpadDown},
    {"hat left", EV_ABS, ABS_HAT0X, -1, GamepadButton::dpadLeft},
    {"hat right", EV_ABS, ABS_HAT0X, 1, GamepadButton::dpadRight},
    {"left trigger", EV_ABS, ABS_Z, 255, GamepadButton::leftTrigger},
    {"right trigger", EV_ABS, ABS_RZ, 255, GamepadButton::rightTrigger},
};

}  // namespace

TEST(SdlEvdev, KernelPadPluggedInLaterIsAnnouncedWithItsNameTypeAndProfile) {
    auto services = createSdlControllerServices(QString());
    RecordingObserver observer;
    services->addObserver(&observer);
    EXPECT_TRUE(services->controllers().empty());

    KernelUinputGamepad pad;
    ASSERT_TRUE(pad.isPlugged()) << pad.error();
    ASSERT_TRUE(waitUntil([&] { return !observer.connected.empty(); }, 10s));
    const std::shared_ptr<Controller> controller = observer.connected.front();
    EXPECT_EQ(observer.connected.size(), 1u);
    // The name of SDL's own mapping for this device (USB 045e:028e version 0x0110).
    EXPECT_EQ(controller->vendorName().value_or(QString()).toStdString(), "X360 Controller");
    EXPECT_EQ(controller->productCategory(), QStringLiteral("Xbox 360"));
    EXPECT_FALSE(controller->hasMicroGamepad());
    const std::shared_ptr<GamepadProfile> profile = controller->extendedGamepad();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->isConnected());
    for (const GamepadButton button : kAllGamepadButtons) {
        EXPECT_TRUE(profile->hasElement(button)) << rawValue(button).toStdString();
    }
    EXPECT_EQ(services->controllers(), std::vector<std::shared_ptr<Controller>>{controller});

    pad.unplug();
    ASSERT_TRUE(waitUntil([&] { return !observer.disconnected.empty(); }, 10s));
    EXPECT_EQ(observer.disconnected, std::vector<std::shared_ptr<Controller>>{controller});
    EXPECT_FALSE(profile->isConnected());
    EXPECT_TRUE(services->controllers().empty());
    services->removeObserver(&observer);
}

TEST(SdlEvdev, EveryElementPressAndReleaseReachesTheSnapshotAndTheEdgeObserver) {
    KernelUinputGamepad pad;
    ASSERT_TRUE(pad.isPlugged()) << pad.error();
    auto services = createSdlControllerServices(QString());
    // Present before the services started: listed at once.
    ASSERT_TRUE(waitUntil([&] { return !services->controllers().empty(); }, 10s));
    const std::shared_ptr<GamepadProfile> profile = services->controllers().front()->extendedGamepad();
    ASSERT_TRUE(profile);

    ButtonChangeRecorder recorder(*services);
    const auto pressedButtons = [&] {
        std::vector<GamepadButton> pressed;
        for (const GamepadButton button : kAllGamepadButtons) {
            if (profile->isPressed(button)) {
                pressed.push_back(button);
            }
        }
        return pressed;
    };

    for (const PressCase& pressCase : kPressCases) {
        SCOPED_TRACE(pressCase.name);
        recorder.clear();
        const std::uint64_t countBefore = profile->pressCount(pressCase.button);

        ASSERT_TRUE(pad.set(pressCase.type, pressCase.code, pressCase.pressedValue));
        ASSERT_TRUE(waitUntil([&] { return !recorder.calls().empty(); }));
        EXPECT_EQ(pressedButtons(), std::vector<GamepadButton>{pressCase.button});
        EXPECT_EQ(profile->pressCount(pressCase.button), countBefore + 1);

        ASSERT_TRUE(pad.set(pressCase.type, pressCase.code, 0));
        ASSERT_TRUE(waitUntil([&] { return recorder.calls().size() >= 2; }));
        EXPECT_TRUE(pressedButtons().empty());
        const auto calls = recorder.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].button, pressCase.button);
        EXPECT_TRUE(calls[0].change.pressed);
        EXPECT_EQ(calls[0].change.pressSerial, countBefore + 1);
        EXPECT_EQ(calls[1].button, pressCase.button);
        EXPECT_FALSE(calls[1].change.pressed);
    }

    // The guide button is none of the sixteen.
    recorder.clear();
    ASSERT_TRUE(pad.setButton(BTN_MODE, true));
    ASSERT_TRUE(pad.setButton(BTN_MODE, false));
    testing_support::processEventsFor(300ms);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(SdlEvdev, SticksReadAsMovedWithYUpwards) {
    KernelUinputGamepad pad;
    ASSERT_TRUE(pad.isPlugged()) << pad.error();
    auto services = createSdlControllerServices(QString());
    ASSERT_TRUE(waitUntil([&] { return !services->controllers().empty(); }, 10s));
    const std::shared_ptr<GamepadProfile> profile = services->controllers().front()->extendedGamepad();
    ASSERT_TRUE(profile);

    struct StickCase {
        const char* name;
        int code;
        int value;
        bool left;
        StickPosition expected;
    };
    // Kernel y grows downwards; the profile's grows upwards.
    const StickCase cases[] = {
        {"left right", ABS_X, 32767, true, {1, 0}},         {"left left", ABS_X, -32768, true, {-1, 0}},
        {"left up", ABS_Y, -32768, true, {0, 1}},           {"left down", ABS_Y, 32767, true, {0, -1}},
        {"right right", ABS_RX, 32767, false, {1, 0}},      {"right left", ABS_RX, -32768, false, {-1, 0}},
        {"right up", ABS_RY, -32768, false, {0, 1}},        {"right down", ABS_RY, 32767, false, {0, -1}},
        {"left half right", ABS_X, 16384, true, {0.5f, 0}},
    };
    for (const StickCase& stickCase : cases) {
        SCOPED_TRACE(stickCase.name);
        const auto read = [&] {
            return stickCase.left ? profile->leftThumbstick() : profile->rightThumbstick();
        };
        const auto near = [](StickPosition a, StickPosition b) {
            return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
        };
        ASSERT_TRUE(pad.setAxis(stickCase.code, stickCase.value));
        EXPECT_TRUE(waitUntil([&] { return near(read(), stickCase.expected); }))
            << read().x << ", " << read().y;
        ASSERT_TRUE(pad.setAxis(stickCase.code, 0));
        EXPECT_TRUE(waitUntil([&] { return near(read(), StickPosition{}); })) << read().x << ", " << read().y;
    }
}
