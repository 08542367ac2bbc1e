// The whole spine for real: an SDL virtual controller, the SDL backend, the controller manager with
// mapping on, the keyboard simulator and XTest, received by a separate X client window holding the focus.

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/qt/QtFileSystemProbe.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "platform/x11/XTestOutput.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

using testing_support::processEventsFor;
using testing_support::waitUntil;
using Type = XKeyReceiver::Type;
using namespace std::chrono_literals;

namespace {

class KeysEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_TRUE(backend) << "no X display with XTEST";
        keyboard = std::make_unique<KeyboardSimulator>(output, localization);
        services = createSdlControllerServices(QString());
        manager = std::make_unique<GameControllerManager>(
            ControllerManagerServices{*services, *keyboard, output, files, localization});
        pad = SdlVirtualPad::attach(*services,
                                    {0x045e, 0x02ea, QStringLiteral("Xbox Wireless Controller"), true});
        ASSERT_TRUE(pad);
        ASSERT_TRUE(
            waitUntil([&] { return manager->isControllerConnected() && manager->isExtendedGamepad(); }));
        manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::a),
                                 ButtonMapping(GamepadButton::buttonA, KeyboardKey::space),
                                 ButtonMapping(GamepadButton::rightTrigger, KeyboardKey::f5)});
        receiver.settle();
        receiver.clear();
        output.clear();
    }

    void TearDown() override {
        pad.reset();
        manager.reset();
        keyboard.reset();
        services.reset();
    }

    // Waits until the taps asked for so far have arrived and nothing more comes.
    void settle() {
        processEventsFor(150ms);
        keyboard->waitUntilIdle();
        receiver.settle(150ms);
    }

    // Every key event received, as (press?, keysym) pairs.
    std::vector<std::pair<bool, unsigned long>> keyEvents() const {
        std::vector<std::pair<bool, unsigned long>> keys;
        for (const auto& event : receiver.events()) {
            if (event.type == Type::keyPress || event.type == Type::keyRelease) {
                keys.emplace_back(event.type == Type::keyPress, event.keysym);
            }
        }
        return keys;
    }

    void expectTaps(unsigned long keysym, std::size_t taps) {
        std::vector<std::pair<bool, unsigned long>> expected;
        for (std::size_t i = 0; i < taps; ++i) {
            expected.emplace_back(true, keysym);
            expected.emplace_back(false, keysym);
        }
        EXPECT_EQ(keyEvents(), expected);
        // The key is held 50 ms, measured where the program makes the hold: the server's and the
        // receiver's clocks also count how late a loaded machine let them run.
        const auto posted = output.events();
        ASSERT_EQ(posted.size(), 2 * taps);
        for (std::size_t i = 0; i < taps; ++i) {
            EXPECT_GE(posted[2 * i + 1].at - posted[2 * i].at, 50ms) << "tap " << i;
        }
    }

    XKeyReceiver receiver;
    FakeKeyValueStore settings;
    LocalizationManager localization{settings};
    std::unique_ptr<InputOutput> backend = createXTestOutput();
    FakeInputOutput output{backend.get()};  // records when the program posted each event
    QtFileSystemProbe files;
    std::unique_ptr<KeyboardSimulator> keyboard;
    std::unique_ptr<ControllerServices> services;
    std::unique_ptr<GameControllerManager> manager;
    std::unique_ptr<SdlVirtualPad> pad;
};

TEST_F(KeysEndToEnd, OnePressIsOneTapOfTheMappedKey) {
    pad->setButton(GamepadButton::buttonB, true);
    processEventsFor(120ms);
    pad->setButton(GamepadButton::buttonB, false);
    settle();
    expectTaps(XK_a, 1);
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), KeyboardKey::a);
    EXPECT_EQ(manager->debugMessage(), QStringLiteral("✅ B → A"));
}

TEST_F(KeysEndToEnd, APressShorterThanAPollIntervalIsStillOneTap) {
    pad->setButton(GamepadButton::buttonA, true);
    pad->setButton(GamepadButton::buttonA, false);
    settle();
    expectTaps(XK_space, 1);
}

TEST_F(KeysEndToEnd, AHeldButtonIsOneTap) {
    pad->setButton(GamepadButton::rightTrigger, true);
    processEventsFor(600ms);
    settle();
    expectTaps(XK_F5, 1);
    pad->setButton(GamepadButton::rightTrigger, false);
    settle();
    expectTaps(XK_F5, 1);
}

// The tap is queued where SDL reads the press: it reaches the desktop while the main thread (which
// paints the window) is busy and has not yet heard of the press.
TEST_F(KeysEndToEnd, ThePressIsSentWhileTheMainThreadIsBusy) {
    pad->setButton(GamepadButton::buttonB, true);
    // Blocks the main thread: no event loop runs until the key-down has been posted.
    ASSERT_TRUE(output.waitForAKeyDown(10s));
    EXPECT_EQ(manager->lastButtonPressed(), std::nullopt);
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), std::nullopt);
    pad->setButton(GamepadButton::buttonB, false);
    settle();
    expectTaps(XK_a, 1);
    EXPECT_EQ(manager->lastButtonPressed(), GamepadButton::buttonB);
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), KeyboardKey::a);
    EXPECT_TRUE(manager->debugLogs().front().endsWith(QStringLiteral("⌨️  发送: B → A")));
}

// The press's own lines come before the tap's, though the output thread may start the tap before the
// main thread runs.
TEST_F(KeysEndToEnd, TheLinesOfOnePressKeepTheirOrder) {
    testing_support::CapturedStdout captured;
    for (int i = 0; i < 3; ++i) {
        pad->setButton(GamepadButton::buttonB, true);
        pad->setButton(GamepadButton::buttonB, false);
        settle();
    }
    expectTaps(XK_a, 3);
    QStringList kinds;
    for (const QString& line : captured.lines()) {
        for (const QString& kind :
             {QStringLiteral("🎮 按下: B"), QStringLiteral("⌨️  映射: B → A"),
              QStringLiteral("⌨️  发送: B → A"), QStringLiteral("🔧 开始发送键盘事件: A "),
              QStringLiteral("🏁 键盘事件发送完成")}) {
            if (line.contains(kind)) {
                kinds << kind;
            }
        }
    }
    QStringList expected;
    for (int i = 0; i < 3; ++i) {
        expected << QStringLiteral("🎮 按下: B") << QStringLiteral("⌨️  映射: B → A")
                 << QStringLiteral("⌨️  发送: B → A") << QStringLiteral("🔧 开始发送键盘事件: A ")
                 << QStringLiteral("🏁 键盘事件发送完成");
    }
    EXPECT_EQ(kinds, expected);
}

TEST_F(KeysEndToEnd, TwoPressesAreTwoTaps) {
    for (int i = 0; i < 2; ++i) {
        pad->setButton(GamepadButton::buttonB, true);
        processEventsFor(80ms);
        pad->setButton(GamepadButton::buttonB, false);
        processEventsFor(80ms);
    }
    settle();
    expectTaps(XK_a, 2);
}

// Pressed while mapping is off, still held when it comes on: one tap, at the next poll, and no other
// while it stays held.
TEST_F(KeysEndToEnd, APressHeldWhileMappingComesOnIsOneTap) {
    manager->updateMappings({});
    pad->setButton(GamepadButton::buttonB, true);
    processEventsFor(150ms);
    settle();
    expectTaps(XK_a, 0);
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::a)});
    processEventsFor(300ms);
    settle();
    expectTaps(XK_a, 1);
    pad->setButton(GamepadButton::buttonB, false);
    settle();
    expectTaps(XK_a, 1);
}

// Held when the manager attaches the controller (here: pressed before the manager existed), then
// mapping on: one tap.
TEST_F(KeysEndToEnd, AButtonHeldWhenTheControllerIsAttachedIsOneTap) {
    manager.reset();
    pad->setButton(GamepadButton::buttonB, true);
    ASSERT_EQ(services->controllers().size(), 1u);
    const auto profile = services->controllers().front()->extendedGamepad();
    ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonB); }));
    manager = std::make_unique<GameControllerManager>(
        ControllerManagerServices{*services, *keyboard, output, files, localization});
    ASSERT_TRUE(manager->isControllerConnected() ||
                waitUntil([&] { return manager->isControllerConnected(); }));
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::a)});
    processEventsFor(300ms);
    settle();
    expectTaps(XK_a, 1);
    pad->setButton(GamepadButton::buttonB, false);
    settle();
    expectTaps(XK_a, 1);
}

TEST_F(KeysEndToEnd, HandOverFromPressToKeyPressReceived) {
    constexpr int kPresses = 300;
    std::vector<double> latencies;
    latencies.reserve(kPresses);
    for (int i = 0; i < kPresses; ++i) {
        const auto pressed = std::chrono::steady_clock::now();
        pad->setButton(GamepadButton::buttonB, true);
        ASSERT_TRUE(waitUntil([&] { return receiver.events(Type::keyPress).size() == std::size_t(i + 1); }));
        latencies.push_back(
            std::chrono::duration<double, std::micro>(receiver.events(Type::keyPress).back().at - pressed)
                .count());
        pad->setButton(GamepadButton::buttonB, false);
        ASSERT_TRUE(
            waitUntil([&] { return receiver.events(Type::keyRelease).size() == std::size_t(i + 1); }));
    }
    settle();
    expectTaps(XK_a, kPresses);
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    const double p99 = latencies[latencies.size() * 99 / 100];
    std::printf("📏 press → KeyPress received over %d presses: median %.0f µs, p99 %.0f µs, max %.0f µs\n",
                kPresses, median, p99, latencies.back());
    std::fflush(stdout);
    RecordProperty("median_us", static_cast<int>(median));
    RecordProperty("p99_us", static_cast<int>(p99));
}

}  // namespace
