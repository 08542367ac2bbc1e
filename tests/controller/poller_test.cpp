// The 50 ms poller beside the press handlers: every press is dispatched exactly once, by whichever
// route sees it first.

#include "ManagerFixture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using testing_support::processEventsFor;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class PollerTest : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        controllers.addConnected(controller);
        createManager();
    }

    void mapAll() {
        QList<ButtonMapping> all;
        for (GamepadButton button : kAllGamepadButtons) {
            all << ButtonMapping(button, KeyboardKey::space);
        }
        manager->updateMappings(all);
    }

    qsizetype dispatches(GamepadButton button) {
        return countSinceMark(QStringLiteral("🎮 按下: ") + englishName(button));
    }
    qsizetype polled(GamepadButton button) {
        return countSinceMark(QStringLiteral("🎮 %1 按下").arg(englishName(button)));
    }
    // Long enough for several poll ticks.
    static void severalTicks() { processEventsFor(200ms); }

    std::shared_ptr<FakeController> controller = pad();
    FakeGamepadProfile& profile() { return *controller->profile(); }
};

TEST_F(PollerTest, AHeldPressSeenByItsHandlerIsDispatchedOnce) {
    mapAll();
    mark();
    for (GamepadButton button : {GamepadButton::buttonA, GamepadButton::buttonB}) {
        profile().setPressed(button, true);
    }
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonA), 1);
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 1);
    EXPECT_EQ(polled(GamepadButton::buttonA), 0);
    EXPECT_EQ(countSinceMark(QStringLiteral("🎮 [事件] A按钮按下")), 1);
    // Released and pressed again: a new press.
    profile().setPressed(GamepadButton::buttonB, false);
    profile().setPressed(GamepadButton::buttonB, true);
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 2);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 6u);
}

TEST_F(PollerTest, APressNoHandlerReportedIsDispatchedOnceByThePoller) {
    mapAll();
    mark();
    profile().setPressed(GamepadButton::buttonX, true, false);
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonX) == 1; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonX), 1);
    const QStringList lines = messagesSinceMark();
    EXPECT_EQ(lines, QStringList({QStringLiteral("🎮 X 按下"), QStringLiteral("🎮 按下: X"),
                                  QStringLiteral("⌨️  映射: X → SPACE"),
                                  QStringLiteral("⌨️  发送: X → SPACE")}));
    // Its handler's report, arriving late, is no second press.
    profile().setPressed(GamepadButton::buttonX, false, false);
    EXPECT_EQ(profile().pressCount(GamepadButton::buttonX), 1u);
}

TEST_F(PollerTest, PressesShorterThanATickAreStillCaughtEachOnce) {
    mapAll();
    mark();
    // Two quick presses between two ticks, seen by no handler.
    for (int i = 0; i < 2; ++i) {
        profile().setPressed(GamepadButton::buttonY, true, false);
        profile().setPressed(GamepadButton::buttonY, false, false);
    }
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonY) == 2; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonY), 2);
    EXPECT_EQ(polled(GamepadButton::buttonY), 2);
}

TEST_F(PollerTest, ButtonsSeenInOneTickAreHandedOverInPollOrder) {
    // With mapping off the poller reads nothing, so these presses wait for the first tick after it is on.
    for (GamepadButton button : {GamepadButton::leftThumbstick, GamepadButton::menu, GamepadButton::dpadUp,
                                 GamepadButton::rightTrigger}) {
        profile().setPressed(button, true, false);
    }
    severalTicks();
    mark();
    mapAll();
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::leftThumbstick) == 1; }));
    QStringList polledOrder;
    for (const QString& line : messagesSinceMark()) {
        if (line.startsWith(QStringLiteral("🎮 ")) && line.endsWith(QStringLiteral(" 按下"))) {
            polledOrder << line;
        }
    }
    QStringList expected;
    for (GamepadButton button : {GamepadButton::rightTrigger, GamepadButton::dpadUp, GamepadButton::menu,
                                 GamepadButton::leftThumbstick}) {
        expected << QStringLiteral("🎮 %1 按下").arg(englishName(button));
    }
    EXPECT_EQ(polledOrder, expected);
}

TEST_F(PollerTest, UnmappedButtonsAreLeftToTheirHandlersAndMappingOffIdlesThePoller) {
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape)});
    mark();
    profile().setPressed(GamepadButton::buttonX, true, false);
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonX), 0);
    // Its handler reports it into the unmapped branch; mapped while it is held, with mapping on all
    // along, that press gets no tap.
    profile().setPressed(GamepadButton::buttonY, true);
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape),
                             ButtonMapping(GamepadButton::buttonY, KeyboardKey::tab)});
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonY), 1);
    EXPECT_EQ(countSinceMark(QStringLiteral("⚠️  Y 未设置映射")), 1);
    keyboard->waitUntilIdle();
    EXPECT_TRUE(output.events().empty());
}

// A press made while mapping is off goes to its handler at once, into the unmapped branch; still held when
// mapping comes on, it is sent once at the next tick, and never again while it stays held.
TEST_F(PollerTest, APressHeldAcrossTheSwitchOnIsSentOnceAtTheNextTick) {
    manager->updateMappings({});
    mark();
    profile().setPressed(GamepadButton::buttonB, true);
    EXPECT_EQ(messagesSinceMark(),
              QStringList({QStringLiteral("🎮 按下: B"), QStringLiteral("⚠️  B 未设置映射")}));
    severalTicks();
    mark();
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape)});
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonB) == 1; }));
    EXPECT_EQ(messagesSinceMark(),
              QStringList({QStringLiteral("🔄 已更新 1 个按键映射"), QStringLiteral("🎮 B 按下"),
                           QStringLiteral("🎮 按下: B"), QStringLiteral("⌨️  映射: B → ESC"),
                           QStringLiteral("⌨️  发送: B → ESC")}));
    severalTicks();
    // Off and on again, still the same press: it has had its tap.
    manager->updateMappings({});
    severalTicks();
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape)});
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 1);
    keyboard->waitUntilIdle();
    ASSERT_EQ(output.events().size(), 2u);
    EXPECT_EQ(output.events().front().key, KeyboardKey::escape);
    // Released and pressed again: a new press, one new tap.
    profile().setPressed(GamepadButton::buttonB, false);
    profile().setPressed(GamepadButton::buttonB, true);
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 2);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 4u);
}

// A press that had its tap before mapping went off is not sent again when mapping comes back while it is
// still held; an unmapped button held across the switch stays unsent.
TEST_F(PollerTest, APressThatHadItsTapIsNotSentAgainAcrossOffAndOn) {
    mapAll();
    profile().setPressed(GamepadButton::buttonY, true);
    severalTicks();
    manager->updateMappings({});
    profile().setPressed(GamepadButton::menu, true);
    severalTicks();
    mark();
    manager->updateMappings({ButtonMapping(GamepadButton::buttonY, KeyboardKey::tab)});
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonY), 0);
    EXPECT_EQ(dispatches(GamepadButton::menu), 0);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 2u);
}

TEST_F(PollerTest, PressesEndedBeforeAnAttachNeverFire) {
    const auto other = pad(QStringLiteral("Other Pad"));
    other->profile()->setPressed(GamepadButton::buttonB, true, false);
    other->profile()->setPressed(GamepadButton::buttonB, false, false);
    mapAll();
    mark();
    controllers.connect(other);
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 0);
    // The new poller watches the new controller only.
    profile().setPressed(GamepadButton::buttonX, true, false);
    other->profile()->setPressed(GamepadButton::buttonY, true, false);
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonY) == 1; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonX), 0);
    // The first controller keeps its handlers: each of its presses is dispatched once by them.
    profile().setPressed(GamepadButton::buttonA, true);
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonA), 1);
}

// A mapped button already held when a controller attaches is sent once, at the first tick: held since the
// device was opened (no press counted) or pressed before the attach.
TEST_F(PollerTest, AButtonHeldWhenAControllerAttachesIsSentOnceAtTheFirstTick) {
    const auto other = pad(QStringLiteral("Other Pad"));
    other->profile()->setHeldSinceOpened(GamepadButton::buttonB);
    other->profile()->setPressed(GamepadButton::dpadUp, true, false);
    mapAll();
    mark();
    controllers.connect(other);
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::dpadUp) == 1; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 1);
    EXPECT_EQ(polled(GamepadButton::buttonB), 1);
    EXPECT_EQ(dispatches(GamepadButton::dpadUp), 1);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 4u);
}

// Held while mapping is off, the button waits for the switch on; then one tap.
TEST_F(PollerTest, AButtonHeldAcrossTheAttachAndTheSwitchOnIsSentOnce) {
    const auto other = pad(QStringLiteral("Other Pad"));
    other->profile()->setHeldSinceOpened(GamepadButton::buttonX);
    controllers.connect(other);
    severalTicks();
    mark();
    mapAll();
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonX) == 1; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonX), 1);
}

// A controller that was attached before and takes over again: its handlers dispatched its presses while
// another controller was attached, so a press they sent is not sent again; one they left unsent (mapping
// was off) is.
TEST_F(PollerTest, AControllerTakingOverAgainSendsOnlyTheHeldPressesNotYetSent) {
    const auto other = pad(QStringLiteral("Other Pad"));
    controllers.connect(other);
    mapAll();
    profile().setPressed(GamepadButton::buttonB, true);
    severalTicks();
    manager->updateMappings({});
    profile().setPressed(GamepadButton::buttonY, true);
    mapAll();
    mark();
    controllers.disconnect(other);
    ASSERT_TRUE(waitUntil([&] { return dispatches(GamepadButton::buttonY) == 1; }));
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 0);
    EXPECT_EQ(dispatches(GamepadButton::buttonY), 1);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 4u);  // B when pressed, Y now
}

TEST_F(PollerTest, AfterADisconnectTheOldProfileReadsReleasedAndNothingFires) {
    mapAll();
    profile().setPressed(GamepadButton::buttonB, true);
    controllers.disconnect(controller);
    mark();
    severalTicks();
    EXPECT_EQ(dispatches(GamepadButton::buttonB), 0);
    EXPECT_FALSE(profile().isPressed(GamepadButton::buttonB));
}

// A profile that stamps, with the program's clock, every tick's first read: the press count of A, the
// first element in poll order.
class TickStampingProfile final : public GamepadProfile {
public:
    bool hasElement(GamepadButton) const override { return true; }
    bool isPressed(GamepadButton) const override { return false; }
    std::uint64_t pressCount(GamepadButton button) const override {
        if (button == GamepadButton::buttonA) {
            std::lock_guard lock(m_mutex);
            m_ticks.push_back(std::chrono::steady_clock::now());
        }
        return 0;
    }
    StickPosition leftThumbstick() const override { return {}; }
    StickPosition rightThumbstick() const override { return {}; }
    bool isConnected() const override { return true; }

    std::vector<std::chrono::steady_clock::time_point> ticks() const {
        std::lock_guard lock(m_mutex);
        return m_ticks;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::vector<std::chrono::steady_clock::time_point> m_ticks;  // guarded by m_mutex
};

// The poller ticks every 50 ms. Over two seconds both the median interval and the mean one stay near
// 50 ms, also on a loaded machine, where a tick may come late (and the rhythm restarts from its end). A
// period of 100 ms or more fails this.
TEST(PressPollerTest, TicksEveryFiftyMilliseconds) {
    PressPoller poller([](GamepadButton) {});
    poller.table().publish(DispatchSnapshot::of({ButtonMapping(GamepadButton::buttonA, KeyboardKey::space)},
                                                AppLanguage::english));
    const auto profile = std::make_shared<TickStampingProfile>();
    poller.start(profile);
    processEventsFor(2s);
    poller.stop();
    const auto ticks = profile->ticks();
    ASSERT_GE(ticks.size(), 10u);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        intervals.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    }
    std::sort(intervals.begin(), intervals.end());
    const double median = intervals[intervals.size() / 2];
    const double mean =
        std::chrono::duration<double, std::milli>(ticks.back() - ticks.front()).count() / intervals.size();
    EXPECT_GE(median, 45.0);
    EXPECT_LE(median, 60.0);
    EXPECT_GE(mean, 45.0);
    EXPECT_LE(mean, 75.0);
}

}  // namespace

// A press of A that begins while the poller's first tick is reading A: the tick's first read of its state
// returns what it was before, and then A is pressed (press 1). Whichever of the two reads comes first.
// Reads on the main thread (the attach's) press nothing.
class PressBetweenReadsProfile final : public GamepadProfile {
public:
    bool hasElement(GamepadButton) const override { return true; }
    bool isPressed(GamepadButton button) const override {
        const bool pressed = m_pressed.load();
        pressOnceAfterARead(button);
        return pressed;
    }
    std::uint64_t pressCount(GamepadButton button) const override {
        const std::uint64_t count = m_count.load();
        pressOnceAfterARead(button);
        return count;
    }
    StickPosition leftThumbstick() const override { return {}; }
    StickPosition rightThumbstick() const override { return {}; }
    bool isConnected() const override { return true; }

private:
    void pressOnceAfterARead(GamepadButton button) const {
        if (button == GamepadButton::buttonA && std::this_thread::get_id() != m_mainThread &&
            !m_pressedOnce.exchange(true)) {
            m_count.store(1);  // the count before the state, as the backends publish them
            m_pressed.store(true);
        }
    }

    const std::thread::id m_mainThread = std::this_thread::get_id();
    mutable std::atomic<bool> m_pressedOnce = false;
    mutable std::atomic<std::uint64_t> m_count = 0;
    mutable std::atomic<bool> m_pressed = false;
};

// The press is sent once: by the poller's first tick or by the press observer's claim of press 1 that
// follows it, never by both.
TEST(PressPollerTest, APressBeginningWhileTheFirstTickReadsItIsSentOnce) {
    int polledDispatches = 0;
    PressPoller poller([&](GamepadButton button) { polledDispatches += button == GamepadButton::buttonA; });
    poller.table().publish(DispatchSnapshot::of({ButtonMapping(GamepadButton::buttonA, KeyboardKey::space)},
                                                AppLanguage::english));
    const auto profile = std::make_shared<PressBetweenReadsProfile>();
    poller.start(profile);
    processEventsFor(200ms);
    const bool observerSends = poller.table().claimPress(profile.get(), GamepadButton::buttonA, 1) != nullptr;
    processEventsFor(100ms);
    poller.stop();
    EXPECT_EQ(polledDispatches + (observerSends ? 1 : 0), 1)
        << polledDispatches << " by the poller, " << (observerSends ? "1" : "0") << " by the observer";
}
