// The real-time monitoring probe: alone, tick by tick, and through the manager on its 100 ms timer.

#include "ManagerFixture.h"

#include "controller/RealtimeProbe.h"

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
    for (int i = 0; i < RealtimeProbe::kMaximumTicks; ++i) {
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
