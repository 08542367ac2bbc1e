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
#include <cstdio>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// The VM has no Xbox driver files.
class NoFiles final : public FileSystemProbe {
public:
    bool exists(const QString&) const override { return false; }
};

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
        ASSERT_TRUE(pad.set(pressCase.type, pressCase.code, pressCase.pressedValue));
        processEventsFor(pressCase.hold);
        ASSERT_TRUE(pad.set(pressCase.type, pressCase.code, 0));

        std::vector<KernelInputEvent> events;
        // The main thread's event loop delivers the press to the manager while the device is read.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const KernelInputEvent& event : keyboardDevice.readFor(5ms)) {
                    events.push_back(event);
                }
                return countReports(events) >= 2;
            },
            5s));
        // Long enough for the 50 ms poller to have looked many times.
        processEventsFor(500ms);
        for (const KernelInputEvent& event : keyboardDevice.readFor(0ms)) {
            events.push_back(event);
        }
        ASSERT_EQ(withoutTimes(events),
                  (std::vector<KernelEventCode>{
                      {EV_KEY, pressCase.key, 1}, kSynReport, {EV_KEY, pressCase.key, 0}, kSynReport}));
        EXPECT_GE(events[2].time - events[0].time, 50ms);
        std::printf("⏱️  %s: 按住 %lld µs (内核时间戳)\n", pressCase.name,
                    static_cast<long long>((events[2].time - events[0].time).count()));
        std::fflush(stdout);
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
