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
#include "support/ManagerParts.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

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
        services = createSdlControllerServices(QString());
        keyboard = parts().makeKeyboard(output);
        manager = parts().makeManager(*keyboard);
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
        second.reset();
        pad.reset();
        manager.reset();
        keyboard.reset();
        services.reset();
    }

    // What the manager stands on: SDL, the recording output in front of XTest and the real file probe.
    testing_support::ManagerParts parts() { return {*services, files, localization}; }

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
    std::unique_ptr<SdlVirtualPad> second;  // another controller, when a test plugs one in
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
    manager = parts().makeManager(*keyboard);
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

namespace {

// The key and button events received, as (type, keysym or button) pairs, autorepeat left out: the X
// server repeats a held key as release-and-press pairs with one timestamp.
std::vector<std::pair<Type, unsigned long>> withoutAutorepeat(
    const std::vector<XKeyReceiver::Event>& events) {
    std::vector<std::pair<Type, unsigned long>> kept;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        if (event.type == Type::motion) {
            continue;
        }
        const bool repeat = event.type == Type::keyRelease && i + 1 < events.size() &&
                            events[i + 1].type == Type::keyPress && events[i + 1].keycode == event.keycode &&
                            events[i + 1].serverTime == event.serverTime;
        if (repeat) {
            ++i;
            continue;
        }
        const bool key = event.type == Type::keyPress || event.type == Type::keyRelease;
        kept.emplace_back(event.type, key ? event.keysym : event.button);
    }
    return kept;
}

const ButtonMapping kHoldBOfB(GamepadButton::buttonB,
                              MappingAction{KeyboardKey::b, {}, MappingBehavior::hold});

}  // namespace

TEST_F(KeysEndToEnd, AHeldButtonMappedToAHoldHoldsItsKeyFromThePressToTheRelease) {
    manager->updateMappings({kHoldBOfB});
    const auto pressedAt = std::chrono::steady_clock::now();
    pad->setButton(GamepadButton::buttonB, true);
    ASSERT_TRUE(receiver.waitForEvents(Type::keyPress, 1));
    processEventsFor(300ms);
    EXPECT_TRUE(receiver.events(Type::keyRelease).empty()) << "up before the release";
    const auto releasedAt = std::chrono::steady_clock::now();
    pad->setButton(GamepadButton::buttonB, false);
    ASSERT_TRUE(receiver.waitUntil(
        [](const auto& events) { return !events.empty() && events.back().type == Type::keyRelease; }));
    receiver.settle(150ms);
    const auto events = receiver.events();
    EXPECT_GT(events.front().at, pressedAt);
    EXPECT_LT(events.front().at, releasedAt);
    EXPECT_GT(events.back().at, releasedAt);
    EXPECT_EQ(withoutAutorepeat(events), (std::vector<std::pair<Type, unsigned long>>{
                                             {Type::keyPress, XK_b}, {Type::keyRelease, XK_b}}));
}

TEST_F(KeysEndToEnd, ChordsMouseButtonsAndOverlappingHoldsArriveInOrder) {
    manager->updateMappings({
        ButtonMapping(
            GamepadButton::buttonA,
            MappingAction{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::tap}),
        ButtonMapping(GamepadButton::buttonX, MappingAction{MouseButton::right, {}, MappingBehavior::tap}),
        ButtonMapping(GamepadButton::buttonY, MappingAction{MouseButton::right, {}, MappingBehavior::hold}),
        kHoldBOfB,
        ButtonMapping(GamepadButton::dpadUp, MappingAction{KeyboardKey::n, {}, MappingBehavior::hold}),
    });
    using Sequence = std::vector<std::pair<Type, unsigned long>>;
    struct Case {
        const char* name;
        std::vector<std::pair<GamepadButton, bool>> presses;  // in order, a wait after each
        Sequence expected;
    };
    const Case cases[] = {
        {"Ctrl+C tap",
         {{GamepadButton::buttonA, true}, {GamepadButton::buttonA, false}},
         {{Type::keyPress, XK_Control_L},
          {Type::keyPress, XK_c},
          {Type::keyRelease, XK_c},
          {Type::keyRelease, XK_Control_L}}},
        {"right-button tap",
         {{GamepadButton::buttonX, true}, {GamepadButton::buttonX, false}},
         {{Type::buttonPress, 3}, {Type::buttonRelease, 3}}},
        {"right-button hold",
         {{GamepadButton::buttonY, true}, {GamepadButton::buttonY, false}},
         {{Type::buttonPress, 3}, {Type::buttonRelease, 3}}},
        {"two holds overlapping",
         {{GamepadButton::buttonB, true},
          {GamepadButton::dpadUp, true},
          {GamepadButton::buttonB, false},
          {GamepadButton::dpadUp, false}},
         {{Type::keyPress, XK_b},
          {Type::keyPress, XK_n},
          {Type::keyRelease, XK_b},
          {Type::keyRelease, XK_n}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.clear();
        for (const auto& [button, down] : c.presses) {
            const std::size_t before = receiver.events().size();
            pad->setButton(button, down);
            // A hold's edge arrives as it happens; a tap's whole chord comes with its press.
            receiver.waitUntil([before](const auto& events) { return events.size() > before; });
        }
        settle();
        EXPECT_EQ(withoutAutorepeat(receiver.events()), c.expected);
    }
}

// Whatever ends a hold, its key comes up exactly once, and nothing is sent for it afterwards.
TEST_F(KeysEndToEnd, EveryCauseThatEndsAHoldReleasesItsKeyOnce) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the button is released", [&] { pad->setButton(GamepadButton::buttonB, false); }},
        {"mapping goes off", [&] { manager->updateMappings({}); }},
        {"the button's mapping changes",
         [&] { manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::b)}); }},
        {"the controller goes", [&] { pad->detach(); }},
        {"another controller becomes current",
         [&] {
             second = SdlVirtualPad::attach(*services, {0x054c, 0x09cc, QStringLiteral("Second pad"), true});
         }},
        {"the program ends (the simulator goes)",
         [&] {
             manager.reset();
             keyboard.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!keyboard) {
            keyboard = parts().makeKeyboard(output);
            manager = parts().makeManager(*keyboard);
        }
        second.reset();
        pad = SdlVirtualPad::attach(*services,
                                    {0x045e, 0x02ea, QStringLiteral("Xbox Wireless Controller"), true});
        ASSERT_TRUE(pad);
        ASSERT_TRUE(waitUntil([&] {
            return manager->connectedControllerName() == QStringLiteral("Xbox Wireless Controller");
        }));
        manager->updateMappings({kHoldBOfB});
        receiver.settle();
        receiver.clear();
        pad->setButton(GamepadButton::buttonB, true);
        ASSERT_TRUE(receiver.waitForEvents(Type::keyPress, 1));
        c.end();
        ASSERT_TRUE(receiver.waitUntil(
            [](const auto& events) { return !events.empty() && events.back().type == Type::keyRelease; }));
        // The button let go of after the cause sends nothing more.
        if (pad) {
            pad->setButton(GamepadButton::buttonB, false);
        }
        receiver.settle(200ms);
        EXPECT_EQ(
            withoutAutorepeat(receiver.events()),
            (std::vector<std::pair<Type, unsigned long>>{{Type::keyPress, XK_b}, {Type::keyRelease, XK_b}}));
        pad.reset();
    }
}
