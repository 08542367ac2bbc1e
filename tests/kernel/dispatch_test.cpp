// The whole path on real kernel devices: a press on the uinput pad, read by SDL through evdev, dispatched
// by the controller manager with mapping on, tapped by the keyboard simulator into our uinput device and
// read back from that device.

#include "controller/GameControllerManager.h"
#include "kernel/KernelEventDevice.h"
#include "kernel/KernelUinputGamepad.h"
#include "output/KeyboardSimulator.h"
#include "platform/FileSystemProbe.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/uinput/UinputOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// The VM has no Xbox driver files.
class NoFiles final : public FileSystemProbe {
public:
    bool exists(const QString&) const override { return false; }
};

std::size_t reports(const std::vector<KernelInputEvent>& events) {
    std::size_t count = 0;
    for (const KernelInputEvent& event : events) {
        count += event.type == EV_SYN && event.code == SYN_REPORT;
    }
    return count;
}

}  // namespace

TEST(KernelDispatch, EachPadPressIsExactlyOneTapOfItsKey) {
    const std::unique_ptr<InputOutput> output = createUinputOutput(QStringLiteral("/dev/uinput"));
    ASSERT_TRUE(output);
    KernelEventDevice keyboardDevice("Zandrel virtual input");
    ASSERT_TRUE(keyboardDevice.isOpen());
    const std::unique_ptr<ControllerServices> services = createSdlControllerServices(QString());
    KeyboardSimulator keyboard(*output);
    NoFiles files;
    GameControllerManager manager({*services, keyboard, *output, files});
    manager.updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape),
                            ButtonMapping(GamepadButton::rightTrigger, KeyboardKey::space)});

    // Plugged in while the program runs.
    KernelUinputGamepad pad;
    ASSERT_TRUE(pad.isPlugged()) << pad.error();
    ASSERT_TRUE(waitUntil([&] { return manager.isControllerConnected(); }, 10s));
    EXPECT_EQ(manager.gamepadType(), QStringLiteral("Xbox 360"));

    struct PressCase {
        const char* name;
        int type;
        int code;
        int pressedValue;
        std::chrono::milliseconds hold;  // shorter than a poll period, or seen by several polls
        std::uint16_t key;
    };
    const PressCase cases[] = {
        {"B tapped", EV_KEY, BTN_EAST, 1, 0ms, KEY_ESC},
        {"B held", EV_KEY, BTN_EAST, 1, 300ms, KEY_ESC},
        {"right trigger held", EV_ABS, ABS_RZ, 255, 300ms, KEY_SPACE},
    };
    for (const PressCase& pressCase : cases) {
        SCOPED_TRACE(pressCase.name);
        const auto set = [&](int value) {
            return pressCase.type == EV_KEY ? pad.setButton(pressCase.code, value != 0)
                                            : pad.setAxis(pressCase.code, value);
        };
        ASSERT_TRUE(set(pressCase.pressedValue));
        processEventsFor(pressCase.hold);
        ASSERT_TRUE(set(0));

        std::vector<KernelInputEvent> events;
        // The main thread's event loop delivers the press to the manager while the device is read.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const KernelInputEvent& event : keyboardDevice.readFor(5ms)) {
                    events.push_back(event);
                }
                return reports(events) >= 2;
            },
            5s));
        // Long enough for the 50 ms poller to have looked many times.
        processEventsFor(500ms);
        for (const KernelInputEvent& event : keyboardDevice.readFor(0ms)) {
            events.push_back(event);
        }
        ASSERT_EQ(events.size(), 4u);
        EXPECT_TRUE(events[0].type == EV_KEY && events[0].code == pressCase.key && events[0].value == 1);
        EXPECT_TRUE(events[2].type == EV_KEY && events[2].code == pressCase.key && events[2].value == 0);
        EXPECT_EQ(reports(events), 2u);
        EXPECT_GE(events[2].time - events[0].time, 50ms);
    }
    EXPECT_EQ(manager.lastKeyboardKeyPressed(), std::optional(KeyboardKey::space));

    // An unmapped button posts nothing.
    ASSERT_TRUE(pad.setButton(BTN_SOUTH, true));
    processEventsFor(200ms);
    ASSERT_TRUE(pad.setButton(BTN_SOUTH, false));
    processEventsFor(300ms);
    EXPECT_TRUE(keyboardDevice.readFor(0ms).empty());
    EXPECT_EQ(manager.lastButtonPressed(), std::optional(GamepadButton::buttonA));
}
