#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = FakeInputOutput::Kind;
using testing_support::CapturedStdout;
using testing_support::waitUntil;

// Lines as one readable text, so a failed comparison shows what was written.
std::string text(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

QStringList grantedTapLines(const QString& name, int code) {
    return {
        QStringLiteral("🔧 开始发送键盘事件: %1 (keyCode=%2)").arg(name).arg(code),
        QStringLiteral("✅ CGEvent 按下事件创建成功"),
        QStringLiteral("✅ 已发送按键按下事件 (.cgSessionEventTap)"),
        QStringLiteral("✅ CGEvent 释放事件创建成功"),
        QStringLiteral("✅ 已发送按键释放事件 (.cgSessionEventTap)"),
        QStringLiteral("🏁 键盘事件发送完成"),
    };
}

class KeyboardSimulatorTest : public ::testing::Test {
protected:
    FakeKeyValueStore settings;
    LocalizationManager localization{settings};
    FakeInputOutput output;

    // The first press while key-downs are held: with nothing ahead its down is posted on the thread that
    // asks, so it asks from a thread of its own (as the SDL thread does) and the test goes on while that
    // down waits. Joined when it goes, before the simulator.
    static std::jthread pressElsewhere(KeyboardSimulator& simulator, KeyboardKey key,
                                       KeyboardSimulator::TapSource source = nullptr) {
        return std::jthread([&simulator, key, source] { simulator.pressKey(key, source); });
    }
};

TEST_F(KeyboardSimulatorTest, AGrantedTapWritesItsSixLinesAndPostsDownThenUpHeldAtLeast50Ms) {
    struct Case {
        KeyboardKey key;
        AppLanguage language;
        QString name;
        int keyCode;
    };
    const Case cases[] = {
        {KeyboardKey::space, AppLanguage::english, englishName(KeyboardKey::space), 49},
        {KeyboardKey::a, AppLanguage::english, QStringLiteral("A"), 0},
        {KeyboardKey::escape, AppLanguage::chinese, chineseName(KeyboardKey::escape), 53},
        {KeyboardKey::f12, AppLanguage::english, QStringLiteral("F12"), 111},
    };
    for (const Case& tap : cases) {
        SCOPED_TRACE(rawValue(tap.key).toStdString());
        output.clear();
        CapturedStdout captured;
        KeyboardSimulator simulator(output, localization);
        localization.setCurrentLanguage(tap.language);
        simulator.pressKey(tap.key);
        simulator.waitUntilIdle();

        EXPECT_EQ(text(captured.lines()), text(grantedTapLines(tap.name, tap.keyCode)));
        const auto events = output.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, Kind::keyDown);
        EXPECT_EQ(events[1].kind, Kind::keyUp);
        EXPECT_EQ(events[0].key, tap.key);
        EXPECT_EQ(events[1].key, tap.key);
        EXPECT_GE(events[1].at - events[0].at, 50ms);
    }
}

TEST_F(KeyboardSimulatorTest, EachTapAsksForTrustWithThePrompt) {
    KeyboardSimulator simulator(output, localization);
    simulator.pressKey(KeyboardKey::b);
    simulator.pressKey(KeyboardKey::c);
    simulator.waitUntilIdle();
    EXPECT_EQ(output.trustQueries, 2);
    EXPECT_EQ(output.promptingTrustQueries, 2);
}

TEST_F(KeyboardSimulatorTest, CheckingThePermissionAsksWithThePromptAndReturnsTheAnswer) {
    KeyboardSimulator simulator(output, localization);
    EXPECT_TRUE(simulator.checkAccessibilityPermission());
    output.trusted = false;
    EXPECT_FALSE(simulator.checkAccessibilityPermission());
    EXPECT_EQ(output.promptingTrustQueries, 2);
    EXPECT_TRUE(output.events().empty());
}

TEST_F(KeyboardSimulatorTest, WithoutPermissionATapIsOneLineAndPostsNothing) {
    output.trusted = false;
    CapturedStdout captured;
    {
        KeyboardSimulator simulator(output, localization);
        simulator.pressKey(KeyboardKey::space);
        simulator.waitUntilIdle();
    }
    EXPECT_EQ(text(captured.lines()),
              text(QStringList{QStringLiteral("❌ 需要辅助功能权限才能模拟键盘按键")}));
    EXPECT_TRUE(output.events().empty());
}

TEST_F(KeyboardSimulatorTest, EventFailuresAreReportedAndTheOtherHalfIsStillAttempted) {
    struct Case {
        const char* what;
        bool failDowns;
        bool failUps;
        QStringList lines;
        std::size_t downsPosted;
        std::size_t upsPosted;
    };
    const QString start = QStringLiteral("🔧 开始发送键盘事件: TAB (keyCode=48)");
    const Case cases[] = {
        {"down fails",
         true,
         false,
         {start, QStringLiteral("❌ 无法创建 CGEvent 按下事件"), QStringLiteral("✅ CGEvent 释放事件创建成功"),
          QStringLiteral("✅ 已发送按键释放事件 (.cgSessionEventTap)"), QStringLiteral("🏁 键盘事件发送完成")},
         0,
         1},
        {"both fail",
         true,
         true,
         {start, QStringLiteral("❌ 无法创建 CGEvent 按下事件"), QStringLiteral("❌ 无法创建 CGEvent 释放事件"),
          QStringLiteral("🏁 键盘事件发送完成")},
         0,
         0},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.what);
        FakeInputOutput controlled;
        controlled.failKeyDowns = failure.failDowns;
        controlled.failKeyEvents = failure.failUps;
        CapturedStdout captured;
        const auto started = std::chrono::steady_clock::now();
        {
            KeyboardSimulator simulator(controlled, localization);
            simulator.pressKey(KeyboardKey::tab);
            simulator.waitUntilIdle();
        }
        EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);  // the pause happens all the same
        EXPECT_EQ(text(captured.lines()), text(failure.lines));
        EXPECT_EQ(controlled.keyUpsAttempted, 1);
        std::size_t downs = 0;
        std::size_t ups = 0;
        for (const auto& event : controlled.events()) {
            downs += event.kind == Kind::keyDown;
            ups += event.kind == Kind::keyUp;
        }
        EXPECT_EQ(downs, failure.downsPosted);
        EXPECT_EQ(ups, failure.upsPosted);
    }
}

TEST_F(KeyboardSimulatorTest, ATapWithNothingAheadIsDownOnReturnAndOneBehindItReturnsAtOnce) {
    FakeInputOutput controlled;
    KeyboardSimulator simulator(controlled, localization);
    // Nothing ahead: the key-down is posted on this thread, before the call returns.
    simulator.pressKey(KeyboardKey::space);
    ASSERT_EQ(controlled.events().size(), 1u);
    EXPECT_EQ(controlled.events()[0].kind, FakeInputOutput::Kind::keyDown);
    // Behind it: queued, the call returns although its key-down cannot finish yet.
    controlled.holdKeyDowns();
    simulator.pressKey(KeyboardKey::a);
    ASSERT_TRUE(controlled.waitForAKeyDown());
    EXPECT_EQ(controlled.events().size(), 2u);  // space's down and up: the tap behind waited for them
    controlled.releaseKeyDowns();
    simulator.waitUntilIdle();
    EXPECT_EQ(controlled.events().size(), 4u);
}

TEST_F(KeyboardSimulatorTest, TapsFromTwoThreadsRunOneAtATimeInOrderEachHeld50Ms) {
    const KeyboardKey firstKeys[] = {KeyboardKey::a, KeyboardKey::b, KeyboardKey::c, KeyboardKey::d,
                                     KeyboardKey::e};
    const KeyboardKey secondKeys[] = {KeyboardKey::num1, KeyboardKey::num2, KeyboardKey::num3,
                                      KeyboardKey::num4, KeyboardKey::num5};
    KeyboardSimulator simulator(output, localization);
    std::thread first([&] {
        for (KeyboardKey key : firstKeys) {
            simulator.pressKey(key);
        }
    });
    std::thread second([&] {
        for (KeyboardKey key : secondKeys) {
            simulator.pressKey(key);
        }
    });
    first.join();
    second.join();
    simulator.waitUntilIdle();

    const auto events = output.events();
    ASSERT_EQ(events.size(), 20u);
    std::vector<KeyboardKey> tapped;
    for (std::size_t i = 0; i < events.size(); i += 2) {
        const auto& down = events[i];
        const auto& up = events[i + 1];
        ASSERT_EQ(down.kind, Kind::keyDown);
        ASSERT_EQ(up.kind, Kind::keyUp);
        EXPECT_EQ(down.key, up.key);
        EXPECT_GE(up.at - down.at, 50ms);
        if (i > 0) {
            EXPECT_GE(down.at, events[i - 1].at);  // never overlapping: the next down follows the last up
        }
        tapped.push_back(down.key);
    }
    // Each thread's taps keep their order.
    std::vector<KeyboardKey> fromFirst;
    std::vector<KeyboardKey> fromSecond;
    for (KeyboardKey key : tapped) {
        (std::find(std::begin(firstKeys), std::end(firstKeys), key) != std::end(firstKeys) ? fromFirst
                                                                                           : fromSecond)
            .push_back(key);
    }
    EXPECT_EQ(fromFirst, std::vector<KeyboardKey>(std::begin(firstKeys), std::end(firstKeys)));
    EXPECT_EQ(fromSecond, std::vector<KeyboardKey>(std::begin(secondKeys), std::end(secondKeys)));
}

TEST_F(KeyboardSimulatorTest, DestructionDropsThePendingTapsAndCompletesTheOneInProgress) {
    CapturedStdout captured;
    output.holdKeyDowns();
    auto simulator = std::make_unique<KeyboardSimulator>(output, localization);
    std::jthread first = pressElsewhere(*simulator, KeyboardKey::x);
    ASSERT_TRUE(output.waitForAKeyDown());
    simulator->pressKey(KeyboardKey::y);
    simulator->pressKey(KeyboardKey::z);
    std::thread destroy([&] { simulator.reset(); });
    ASSERT_TRUE(waitUntil([&] {
        return captured.lines().contains(QStringLiteral("🗑️ 已丢弃 2 个尚未发送的按键"));
    }));
    output.releaseKeyDowns();
    destroy.join();

    const auto events = output.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::keyDown);
    EXPECT_EQ(events[1].kind, Kind::keyUp);
    EXPECT_EQ(events[1].key, KeyboardKey::x);
}

TEST_F(KeyboardSimulatorTest, DroppingPendingTapsLeavesTheTapInProgressAndTheOtherSourcesTaps) {
    struct Case {
        const char* name;
        bool everySource;
        std::vector<KeyboardKey> tapped;
    };
    int first = 0;
    int second = 0;
    const Case cases[] = {
        {"every source (mapping off)", true, {KeyboardKey::a}},
        {"one source (its controller went)", false, {KeyboardKey::a, KeyboardKey::c}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output.clear();
        output.holdKeyDowns();
        KeyboardSimulator simulator(output, localization);
        std::jthread pressing = pressElsewhere(simulator, KeyboardKey::a, &first);
        ASSERT_TRUE(output.waitForAKeyDown());
        simulator.pressKey(KeyboardKey::b, &first);
        simulator.pressKey(KeyboardKey::c, &second);
        simulator.pressKey(KeyboardKey::d, &first);
        if (c.everySource) {
            simulator.dropPendingTaps();
        } else {
            simulator.dropPendingTaps(&first);
        }
        output.releaseKeyDowns();
        simulator.waitUntilIdle();

        std::vector<KeyboardKey> downs;
        std::vector<KeyboardKey> ups;
        for (const auto& event : output.events()) {
            (event.kind == Kind::keyDown ? downs : ups).push_back(event.key);
        }
        EXPECT_EQ(downs, c.tapped);
        EXPECT_EQ(ups, c.tapped);
    }
}

// A storm keeps a second of taps. The first press it loses is told of at once, while the storm goes on;
// the rest in one line when the burst is over, so that the lines add up to the presses lost.
TEST_F(KeyboardSimulatorTest, AStormKeepsASecondOfTapsAndSaysAtOnceThatItDropsPresses) {
    CapturedStdout captured;
    const auto droppedLines = [&] { return captured.lines().filter(QStringLiteral("⚠️ 按得太快")); };
    const auto dropped = [](int count) {
        return QStringLiteral("⚠️ 按得太快: %1 次按下排队超过 1 秒，已丢弃").arg(count);
    };
    output.holdKeyDowns();
    KeyboardSimulator simulator(output, localization);
    std::jthread first = pressElsewhere(simulator, KeyboardKey::a);
    ASSERT_TRUE(output.waitForAKeyDown());
    // The tap in progress and 19 behind it are a second of taps; the other 980 would wait longer.
    int accepted = 0;
    int announced = 0;
    for (int i = 1; i < 1000; ++i) {
        accepted += simulator.pressKey(KeyboardKey::b, nullptr, [&] { ++announced; }) ? 1 : 0;
        if (i == 20) {
            EXPECT_EQ(droppedLines(), QStringList{dropped(1)}) << "the first loss, told at once";
        }
    }
    EXPECT_EQ(accepted, 19);
    EXPECT_EQ(announced, 19);
    EXPECT_EQ(droppedLines(), QStringList{dropped(1)}) << "the rest when the burst is over";
    output.releaseKeyDowns();
    simulator.waitUntilIdle();

    const auto events = output.events();
    EXPECT_EQ(events.size(), 2u * 20u);
    EXPECT_EQ(droppedLines(), QStringList({dropped(1), dropped(979)}));
    // The next burst has lines of its own.
    output.holdKeyDowns();
    std::jthread second = pressElsewhere(simulator, KeyboardKey::a);
    ASSERT_TRUE(output.waitForAKeyDown());
    for (int i = 0; i < 25; ++i) {
        simulator.pressKey(KeyboardKey::b);
    }
    output.releaseKeyDowns();
    simulator.waitUntilIdle();
    EXPECT_EQ(droppedLines(), QStringList({dropped(1), dropped(979), dropped(1), dropped(5)}));
    // A burst that mapping going off ends is over with the drop of its queue.
    output.holdKeyDowns();
    std::jthread third = pressElsewhere(simulator, KeyboardKey::a);
    ASSERT_TRUE(output.waitForAKeyDown());
    for (int i = 0; i < 22; ++i) {
        simulator.pressKey(KeyboardKey::b);
    }
    simulator.dropPendingTaps();
    EXPECT_EQ(captured.lines().mid(captured.lines().size() - 2),
              QStringList({dropped(2), QStringLiteral("🗑️ 已丢弃 19 个尚未发送的按键")}));
    output.releaseKeyDowns();
    simulator.waitUntilIdle();
}

TEST_F(KeyboardSimulatorTest, PressesAtTwentyASecondAreEachOneTap) {
    KeyboardSimulator simulator(output, localization);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
        simulator.pressKey(KeyboardKey::a);
        next += 50ms;
        std::this_thread::sleep_until(next);
    }
    simulator.waitUntilIdle();
    EXPECT_EQ(output.events().size(), 2u * 60u);
}

TEST_F(KeyboardSimulatorTest, ATapWhoseKeyWasLetGoOfMeanwhilePostsNoSecondKeyUp) {
    output.holdKeyDowns();
    KeyboardSimulator simulator(output, localization);
    std::jthread pressing = pressElsewhere(simulator, KeyboardKey::q);
    ASSERT_TRUE(output.waitForAKeyDown());
    output.releaseKeyDowns();
    ASSERT_TRUE(waitUntil([&] { return output.events().size() == 1; }));
    simulator.held().releaseAll();
    simulator.held().releaseAll();
    simulator.waitUntilIdle();
    const auto events = output.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::keyUp);
}

TEST_F(KeyboardSimulatorTest, AHoldHasLinesOfItsOwnAndEndsOnceEvenWhenATapSharesItsKey) {
    CapturedStdout captured;
    KeyboardSimulator simulator(output, localization);
    const KeyboardSimulator::HoldSource hold{&output, GamepadButton::buttonB};
    const MappingAction holdB{KeyboardKey::b, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::hold};
    simulator.beginHold(holdB, hold);
    EXPECT_TRUE(simulator.isHolding(hold));
    // A tap of the held key neither presses it again nor lets it go.
    simulator.pressKey(KeyboardKey::b);
    simulator.waitUntilIdle();
    simulator.endHold(hold);
    simulator.endHold(hold);
    EXPECT_FALSE(simulator.isHolding(hold));

    const auto events = output.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::modifierDown);
    EXPECT_EQ(events[1].kind, Kind::keyDown);
    EXPECT_EQ(events[2].kind, Kind::keyUp);
    EXPECT_EQ(events[3].kind, Kind::modifierUp);
    const QStringList lines = captured.lines();
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{QStringLiteral("🔒 开始按住: Ctrl+B"), QStringLiteral("✅ CGEvent 按下事件创建成功"),
                           QStringLiteral("✅ 已发送按键按下事件 (.cgSessionEventTap)")}));
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{QStringLiteral("🔓 松开按住: Ctrl+B"), QStringLiteral("✅ CGEvent 释放事件创建成功"),
                           QStringLiteral("✅ 已发送按键释放事件 (.cgSessionEventTap)"),
                           QStringLiteral("🏁 按住结束")}));
}

TEST_F(KeyboardSimulatorTest, HoldsEndByControllerByButtonAndAllTogether) {
    KeyboardSimulator simulator(output, localization);
    int first = 0;
    int second = 0;
    const auto holdAll = [&] {
        simulator.beginHold(MappingAction{KeyboardKey::a, {}, MappingBehavior::hold},
                            {&first, GamepadButton::buttonA});
        simulator.beginHold(MappingAction{MouseButton::right, {}, MappingBehavior::hold},
                            {&first, GamepadButton::buttonB});
        simulator.beginHold(MappingAction{KeyboardKey::c, {}, MappingBehavior::hold},
                            {&second, GamepadButton::buttonA});
    };
    struct Case {
        const char* name;
        std::function<void()> end;
        int stillHeld;
    };
    const Case cases[] = {
        {"one controller", [&] { simulator.endHolds(&first); }, 1},
        {"one button", [&] { simulator.endHolds(GamepadButton::buttonA); }, 1},
        {"all", [&] { simulator.endAllHolds(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator.endAllHolds();
        output.clear();
        holdAll();
        c.end();
        const int held = simulator.isHolding({&first, GamepadButton::buttonA}) +
                         simulator.isHolding({&first, GamepadButton::buttonB}) +
                         simulator.isHolding({&second, GamepadButton::buttonA});
        EXPECT_EQ(held, c.stillHeld);
        const auto events = output.events();
        const auto ups = std::count_if(events.begin(), events.end(), [](const auto& event) {
            return event.kind == Kind::keyUp || event.kind == Kind::mouseUp;
        });
        EXPECT_EQ(ups, 3 - c.stillHeld);
    }
}

}  // namespace
