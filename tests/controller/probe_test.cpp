// The real-time monitoring probe: alone, tick by tick, and through the manager on its 100 ms timer.

#include "ManagerFixture.h"

#include "controller/RealtimeProbe.h"

#include <algorithm>
#include <optional>
#include <vector>

using testing_support::processEventsFor;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class RealtimeProbeTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeGamepadProfile> profile = std::make_shared<FakeGamepadProfile>();
    QStringList logged;
    RealtimeProbe probe{profile, [this](const QString& message) { logged << message; }};
};

TEST_F(RealtimeProbeTest, SeveralButtonsInOneTickAreAllReportedAndEndTheProbe) {
    profile->setPressed(GamepadButton::buttonA, true);
    profile->setPressed(GamepadButton::buttonB, true);
    profile->setPressed(GamepadButton::dpadUp, true);
    probe.start();
    probe.tick();
    EXPECT_EQ(logged,
              QStringList({QStringLiteral("🔴 检测到A按钮按下！"), QStringLiteral("🔴 检测到B按钮按下！"),
                           QStringLiteral("🔴 检测到方向键上按下！")}));
    EXPECT_FALSE(probe.isActive());
}

TEST_F(RealtimeProbeTest, OtherButtonsLeadToTheTimeoutAtThe101stTick) {
    profile->setPressed(GamepadButton::leftShoulder, true);
    probe.start();
    for (int i = 0; i < 100; ++i) {
        probe.tick();
    }
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_TRUE(probe.isActive());
    profile->setPressed(GamepadButton::buttonY, true);
    probe.tick();
    // Detection and timeout in the same tick.
    EXPECT_EQ(logged, QStringList({QStringLiteral("🔴 检测到Y按钮按下！"),
                                   QStringLiteral("⏱️ 监测超时（10秒），未检测到按键")}));
    EXPECT_FALSE(probe.isActive());
    // A restart begins with a fresh counter.
    logged.clear();
    profile->setPressed(GamepadButton::buttonY, false);
    probe.start();
    probe.tick();
    EXPECT_TRUE(logged.isEmpty());
}

// The probe's clock, measured where the program logs: it ticks every 100 ms (a button held at the start
// is reported at the first tick) and gives up at the 101st tick, about 10.1 s after the start. Ten probes
// with a button held run beside one that waits for its timeout; the program stamps each message as it
// logs it. A timer may fire up to 5 % early and late on a loaded machine, hence the bounds; a tick of
// 50 or 200 ms, or a limit of 50 or 200 ticks, fails.
TEST(RealtimeProbeClockTest, TicksEveryTenthOfASecondAndGivesUpAfterTenSeconds) {
    using Clock = std::chrono::steady_clock;
    struct TimedProbe {
        std::shared_ptr<FakeGamepadProfile> profile = std::make_shared<FakeGamepadProfile>();
        Clock::time_point started;
        std::optional<Clock::time_point> logged;
        RealtimeProbe probe{profile, [this](const QString&) { logged = logged.value_or(Clock::now()); }};
        void start() {
            started = Clock::now();
            probe.start();
        }
        double secondsToLog() const { return std::chrono::duration<double>(*logged - started).count(); }
    };
    TimedProbe waiting;
    waiting.start();
    std::vector<double> firstTicks;
    for (int i = 0; i < 10; ++i) {
        TimedProbe held;
        held.profile->setPressed(GamepadButton::buttonA, true);
        held.start();
        ASSERT_TRUE(waitUntil([&] { return held.logged.has_value(); }, 2s));
        firstTicks.push_back(held.secondsToLog());
        processEventsFor(50ms);
    }
    std::sort(firstTicks.begin(), firstTicks.end());
    EXPECT_GE(firstTicks[firstTicks.size() / 2], 0.09);
    EXPECT_LE(firstTicks[firstTicks.size() / 2], 0.16);

    ASSERT_TRUE(waitUntil([&] { return waiting.logged.has_value(); }, 25s));
    EXPECT_GE(waiting.secondsToLog(), 9.5);
    EXPECT_LE(waiting.secondsToLog(), 12.5);
    EXPECT_FALSE(waiting.probe.isActive());
}

using ProbeManagerTest = ManagerFixture;

TEST_F(ProbeManagerTest, WithoutAControllerTheProbeSaysSo) {
    createManager();
    mark();
    manager->startRealtimeMonitoring();
    EXPECT_EQ(messagesSinceMark(),
              QStringList({QStringLiteral("🎯 开始实时监测模式..."), QStringLiteral("📍 请按下任意手柄按钮..."),
                           QStringLiteral("❌ 无法获取扩展手柄")}));
    // A controller without the extended profile: the same.
    controllers.connect(
        std::make_shared<FakeController>(QStringLiteral("Stick"), QStringLiteral("Gamepad"), false));
    mark();
    manager->startRealtimeMonitoring();
    EXPECT_EQ(messagesSinceMark().last(), QStringLiteral("❌ 无法获取扩展手柄"));
}

TEST_F(ProbeManagerTest, AButtonHeldAtTheStartIsReportedInTheFirstTickAndARestartLeavesOneProbe) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    manager->startRealtimeMonitoring();
    manager->startRealtimeMonitoring();
    mark();
    controller->profile()->setPressed(GamepadButton::buttonX, true);
    ASSERT_TRUE(waitUntil([&] { return countSinceMark(QStringLiteral("🔴 检测到X按钮按下！")) >= 1; }, 2s));
    processEventsFor(350ms);
    // One probe, ended by its detection; the press itself was dispatched as usual (unmapped).
    EXPECT_EQ(countSinceMark(QStringLiteral("🔴 检测到X按钮按下！")), 1);
    EXPECT_EQ(countSinceMark(QStringLiteral("⚠️  X 未设置映射")), 1);
}

}  // namespace
