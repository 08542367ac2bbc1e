// The whole path on real kernel devices: a press on the uinput pad, read by SDL through evdev, dispatched
// by the controller manager with mapping on, tapped by the keyboard simulator into our uinput device and
// read back from that device; and the sticks, through the manager's stick controller, as pointer moves,
// clicks and scrolling on the same device.

#include "common/ScrollNotches.h"
#include "controller/GameControllerManager.h"
#include "interfaces/NullInputOutput.h"
#include "kernel/KernelEventDevice.h"
#include "kernel/KernelUinputGamepad.h"
#include "model/LocalizationManager.h"
#include "output/JoystickMouseController.h"
#include "output/KeyboardSimulator.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/uinput/UinputOutput.h"
#include "support/FakeFileSystemProbe.h"
#include "support/FakeKeyValueStore.h"
#include "support/ManagerParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <functional>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// The program's pieces on the kernel's devices, with the pad plugged in while the program runs.
class KernelDispatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_output->name(), QStringLiteral("uinput"))
            << "createUinputOutput failed on the VM's /dev/uinput";
        ASSERT_TRUE(m_keyboardDevice.isOpen());
        m_manager.updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape),
                                  ButtonMapping(GamepadButton::rightTrigger, KeyboardKey::space)});
        ASSERT_TRUE(m_pad.isPlugged()) << m_pad.error();
        ASSERT_TRUE(waitUntil([&] { return m_manager.isControllerConnected(); }, 10s));
    }

    // Reads the uinput device while the main thread's event loop runs, until `done` or `timeout`.
    std::vector<KernelInputEvent> readWhileRunning(
        const std::function<bool(const std::vector<KernelInputEvent>&)>& done,
        std::chrono::milliseconds timeout) {
        std::vector<KernelInputEvent> events;
        waitUntil(
            [&] {
                for (const KernelInputEvent& event : m_keyboardDevice.readFor(5ms)) {
                    events.push_back(event);
                }
                return done(events);
            },
            timeout);
        return events;
    }

    // The null backend only stands in so that a broken /dev/uinput fails the test instead of crashing it.
    const std::unique_ptr<InputOutput> m_output = [] {
        std::unique_ptr<InputOutput> output = createUinputOutput(QStringLiteral("/dev/uinput"));
        return output ? std::move(output) : std::make_unique<NullInputOutput>();
    }();
    KernelEventDevice m_keyboardDevice{"Zandrel virtual input"};
    const std::unique_ptr<ControllerServices> m_services = createSdlControllerServices(QString());
    FakeKeyValueStore m_settings;
    LocalizationManager m_localization{m_settings};
    FakeFileSystemProbe m_files;  // the VM has no Xbox driver files
    const testing_support::ManagerParts m_parts{*m_services, m_files, m_localization};
    const std::unique_ptr<KeyboardSimulator> m_keyboard = m_parts.makeKeyboard(*m_output);
    const std::unique_ptr<GameControllerManager> m_managerOwned = m_parts.makeManager(*m_keyboard);
    GameControllerManager& m_manager = *m_managerOwned;
    KernelUinputGamepad m_pad;
};

}  // namespace

TEST_F(KernelDispatchTest, EachPadPressIsExactlyOneTapOfItsKey) {
    EXPECT_EQ(m_manager.gamepadType(), QStringLiteral("Xbox 360"));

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
        ASSERT_TRUE(m_pad.set(pressCase.type, pressCase.code, pressCase.pressedValue));
        processEventsFor(pressCase.hold);
        ASSERT_TRUE(m_pad.set(pressCase.type, pressCase.code, 0));

        // Long enough for the 50 ms poller to have looked many times after the tap.
        std::vector<KernelInputEvent> events =
            readWhileRunning([](const auto& read) { return countReports(read) >= 2; }, 5s);
        processEventsFor(500ms);
        for (const KernelInputEvent& event : m_keyboardDevice.readFor(0ms)) {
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
    EXPECT_EQ(m_manager.lastKeyboardKeyPressed(), std::optional(KeyboardKey::space));

    // An unmapped button posts nothing.
    ASSERT_TRUE(m_pad.setButton(BTN_SOUTH, true));
    processEventsFor(200ms);
    ASSERT_TRUE(m_pad.setButton(BTN_SOUTH, false));
    processEventsFor(300ms);
    EXPECT_TRUE(m_keyboardDevice.readFor(0ms).empty());
    EXPECT_EQ(m_manager.lastButtonPressed(), std::optional(GamepadButton::buttonA));
}

TEST_F(KernelDispatchTest, SticksMoveThePointerAndScrollAndL3ClicksOnce) {
    JoystickMouseController& sticks = m_manager.joystickMouseController();
    sticks.start();
    const auto sumOf = [](const std::vector<KernelInputEvent>& events, std::uint16_t type,
                          std::uint16_t code) {
        long sum = 0;
        for (const KernelInputEvent& event : events) {
            sum += event.type == type && event.code == code ? event.value : 0;
        }
        return sum;
    };

    // Left stick fully right: the pointer goes right only.
    ASSERT_TRUE(m_pad.setAxis(ABS_X, 32767));
    std::vector<KernelInputEvent> events =
        readWhileRunning([&](const auto& read) { return sumOf(read, EV_REL, REL_X) >= 100; }, 5s);
    EXPECT_GE(sumOf(events, EV_REL, REL_X), 100);
    ASSERT_TRUE(m_pad.setAxis(ABS_X, 0));
    for (const KernelInputEvent& event : events) {
        EXPECT_FALSE(event.type == EV_REL && event.code == REL_X && event.value <= 0);
        EXPECT_FALSE(event.type == EV_REL && event.code != REL_X);
    }

    // Right stick up (kernel y grows downwards): the wheel turns up, whole notches included.
    ASSERT_TRUE(m_pad.setAxis(ABS_RY, -32768));
    events = readWhileRunning([&](const auto& read) { return sumOf(read, EV_REL, REL_WHEEL) >= 2; }, 5s);
    ASSERT_TRUE(m_pad.setAxis(ABS_RY, 0));
    EXPECT_GE(sumOf(events, EV_REL, REL_WHEEL), 2);
    EXPECT_EQ(sumOf(events, EV_REL, REL_WHEEL_HI_RES) / kHiResUnitsPerNotch,
              sumOf(events, EV_REL, REL_WHEEL));

    // Centred, then one press of the left stick: one click, however many ticks see it held.
    processEventsFor(200ms);
    m_keyboardDevice.readFor(0ms);
    ASSERT_TRUE(m_pad.setButton(BTN_THUMBL, true));
    processEventsFor(300ms);
    ASSERT_TRUE(m_pad.setButton(BTN_THUMBL, false));
    processEventsFor(300ms);
    events = m_keyboardDevice.readFor(0ms);
    sticks.stop();
    EXPECT_EQ(
        withoutTimes(events),
        (std::vector<KernelEventCode>{{EV_KEY, BTN_LEFT, 1}, kSynReport, {EV_KEY, BTN_LEFT, 0}, kSynReport}));
}
