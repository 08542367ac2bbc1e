// The controller manager on fakes: start-up, attach, classification fields, dispatch, log, disconnects,
// the checks and teardown.

#include "ManagerFixture.h"

#include "model/LocalizationManager.h"
#include "output/ActionName.h"
#include "output/JoystickMouseController.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>

using testing_support::processEventsFor;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

QStringList attachLines(const QString& name, const QString& category, const QString& type) {
    return {
        QStringLiteral("🔥 已启用后台事件监听"),
        QStringLiteral("✅ 成功连接手柄: ") + name,
        QStringLiteral("📊 产品类别: ") + category,
        QStringLiteral("🎮 识别类型: ") + type,
        QStringLiteral("✅ 检测到扩展手柄"),
        QStringLiteral("🎮 配置扩展手柄按键监听"),
        QStringLiteral("🔧 开始设置按键处理器..."),
        QStringLiteral("🖱️  摇杆鼠标控制器已配置"),
        QStringLiteral("🔄 启动轻量级轮询模式（后台队列，50ms间隔）"),
        QStringLiteral("✅ 轮询已启动（后台队列，降低 CPU 占用）"),
        QStringLiteral("✅ A按钮处理器已设置"),
    };
}

QList<ButtonMapping> mapping(GamepadButton button, KeyboardKey key) {
    return {ButtonMapping(button, key)};
}

using ManagerTest = ManagerFixture;

TEST_F(ManagerTest, StartUpWithoutControllersLogsChecksAndScanInOrder) {
    createManager();
    EXPECT_EQ(messages(), QStringList({
                              QStringLiteral("🚀 应用启动"),
                              QStringLiteral("⚠️ 未检测到 xpad 驱动"),
                              QStringLiteral("💡 需要安装 xpad 才能使用 Xbox 手柄"),
                              QStringLiteral("🔐 辅助功能权限: ✅ 已授权"),
                              QStringLiteral("🔍 检查手柄连接，发现 0 个设备"),
                              QStringLiteral("⚠️  未发现已连接的手柄"),
                          }));
    EXPECT_FALSE(manager->isControllerConnected());
    EXPECT_EQ(manager->connectedControllerName(), QString());
    EXPECT_EQ(manager->gamepadType(), QStringLiteral("未知"));
    EXPECT_FALSE(manager->isExtendedGamepad());
    EXPECT_EQ(manager->detectedControllerType(), ControllerType::unknown);
    EXPECT_FALSE(manager->lastButtonPressed());
    EXPECT_FALSE(manager->lastKeyboardKeyPressed());
    EXPECT_EQ(manager->debugMessage(), QString());
    EXPECT_TRUE(manager->hasAccessibilityPermission());
    EXPECT_FALSE(manager->is360ControllerInstalled());
    EXPECT_EQ(manager->debugLogs().size(), 6);
    EXPECT_TRUE(manager->debugLogs().front().endsWith(QStringLiteral("⚠️  未发现已连接的手柄")));
    EXPECT_EQ(controllers.observerCount(), 1u);
    // The check at start-up never prompts.
    EXPECT_EQ(output.promptingTrustQueries.load(), 0);
    EXPECT_FALSE(manager->joystickMouseController().isRunning());
}

TEST_F(ManagerTest, StartUpAttachesTheFirstOfTwoControllersAndQueuesFieldsInOrder) {
    const auto first = pad(QStringLiteral("DualSense Wireless Controller"), QStringLiteral("DualSense"));
    const auto second = pad();
    controllers.addConnected(first);
    controllers.addConnected(second);
    manager = testing_support::ManagerParts{controllers, files, localization}.makeManager(*keyboard);
    QStringList order;
    const auto record = [&](const char* name) {
        return [&order, name] { order << QString::fromLatin1(name); };
    };
    QObject::connect(manager.get(), &GameControllerManager::detectedControllerTypeChanged, record("type"));
    QObject::connect(manager.get(), &GameControllerManager::isControllerConnectedChanged,
                     record("connected"));
    QObject::connect(manager.get(), &GameControllerManager::connectedControllerNameChanged, record("name"));
    QObject::connect(manager.get(), &GameControllerManager::gamepadTypeChanged, record("category"));
    QObject::connect(manager.get(), &GameControllerManager::isExtendedGamepadChanged, record("extended"));
    // Nothing is visible before the queued writes run.
    EXPECT_FALSE(manager->isControllerConnected());
    runQueued();
    EXPECT_EQ(order, QStringList({"type", "connected", "name", "category", "extended"}));

    QStringList expected{QStringLiteral("🔍 检查手柄连接，发现 2 个设备")};
    expected << attachLines(QStringLiteral("DualSense Wireless Controller"), QStringLiteral("DualSense"),
                            QStringLiteral("PS4 DualShock 4"));
    EXPECT_EQ(messages().mid(4), expected);
    EXPECT_TRUE(manager->isControllerConnected());
    EXPECT_EQ(manager->connectedControllerName(), QStringLiteral("DualSense Wireless Controller"));
    EXPECT_EQ(manager->gamepadType(), QStringLiteral("DualSense"));
    // "wireless controller" (rule 5) decides before "dualsense" (rule 7).
    EXPECT_EQ(manager->detectedControllerType(), ControllerType::ps4);
    EXPECT_TRUE(manager->isExtendedGamepad());
    EXPECT_TRUE(controllers.monitorsBackgroundEvents());
    // The presses of the attached controller are dispatched, those of the other one are not.
    mark();
    first->profile()->setPressed(GamepadButton::buttonB, true);
    second->profile()->setPressed(GamepadButton::buttonB, true);
    EXPECT_EQ(countSinceMark(QStringLiteral("🎮 按下: B")), 1);
    // Nor does a controller never attached log the handler line of A: it has no handlers.
    mark();
    second->profile()->setPressed(GamepadButton::buttonA, true);
    EXPECT_TRUE(messagesSinceMark().isEmpty()) << messagesSinceMark().join(u'\n').toStdString();
    first->profile()->setPressed(GamepadButton::buttonA, true);
    EXPECT_EQ(messagesSinceMark(),
              QStringList({QStringLiteral("🎮 [事件] A按钮按下"), QStringLiteral("🎮 按下: A"),
                           QStringLiteral("⚠️  A 未设置映射")}));
}

TEST_F(ManagerTest, AControllerWithoutNameOrExtendedProfileOrMissingElements) {
    createManager();
    auto nameless = std::make_shared<FakeController>(std::nullopt, QStringLiteral("Xbox 360"));
    nameless->profile()->setElementPresent(GamepadButton::leftThumbstick, false);
    nameless->profile()->setElementPresent(GamepadButton::options, false);
    mark();
    controllers.connect(nameless);
    runQueued();
    QStringList expected{QStringLiteral("🎮 手柄已连接")};
    expected << attachLines(QStringLiteral("未知手柄"), QStringLiteral("Xbox 360"), QStringLiteral("Xbox"));
    EXPECT_EQ(messagesSinceMark(), expected);
    EXPECT_EQ(manager->connectedControllerName(), QStringLiteral("未知手柄"));

    for (const bool micro : {true, false}) {
        mark();
        controllers.connect(std::make_shared<FakeController>(QStringLiteral("Stick"),
                                                             QStringLiteral("Gamepad"), false, micro));
        runQueued();
        EXPECT_EQ(messagesSinceMark(),
                  QStringList({QStringLiteral("🎮 手柄已连接"), QStringLiteral("🔥 已启用后台事件监听"),
                               QStringLiteral("✅ 成功连接手柄: Stick"), QStringLiteral("📊 产品类别: Gamepad"),
                               QStringLiteral("🎮 识别类型: Unknown"),
                               micro ? QStringLiteral("⚠️  检测到微型手柄（功能受限）")
                                     : QStringLiteral("⚠️  检测到标准手柄（功能受限）"),
                               QStringLiteral("❌ 无法配置按键监听：不是扩展手柄"),
                               QStringLiteral("💡 提示：某些手柄可能需要特殊驱动或设置")}));
        EXPECT_FALSE(manager->isExtendedGamepad());
        EXPECT_EQ(manager->connectedControllerName(), QStringLiteral("Stick"));
    }
    // The earlier controller's poller still runs: a press only a poller sees is dispatched.
    manager->updateMappings(mapping(GamepadButton::buttonY, KeyboardKey::a));
    mark();
    nameless->profile()->setPressed(GamepadButton::buttonY, true, false);
    EXPECT_TRUE(waitUntil([&] { return countSinceMark(QStringLiteral("⌨️  发送: Y → A")) == 1; }));
}

TEST_F(ManagerTest, DeviceNamesReachTheLogWithoutControlCharacters) {
    createManager();
    const QString hostile = QStringLiteral("Evil\n[00:00:00] 🚀 应用启动\x1b[2J");
    mark();
    controllers.connect(pad(hostile, QStringLiteral("Game\rpad")));
    runQueued();
    const QStringList lines = messagesSinceMark();
    const QChar r(QChar::ReplacementCharacter);
    EXPECT_TRUE(lines.contains(QStringLiteral("✅ 成功连接手柄: Evil") + r +
                               QStringLiteral("[00:00:00] 🚀 应用启动") + r + QStringLiteral("[2J")));
    EXPECT_TRUE(lines.contains(QStringLiteral("📊 产品类别: Game") + r + QStringLiteral("pad")));
    for (const QString& line : captured->lines()) {
        EXPECT_FALSE(line.contains(QChar(0x1b)));
    }
    // The property keeps the device's text; the window shows it as plain text.
    EXPECT_EQ(manager->connectedControllerName(), hostile);
}

struct DispatchCase {
    const char* name;
    bool mapped;
    bool trusted;
    QStringList lines;
    QString debugMessage;
    std::optional<KeyboardKey> sentKey;
};

class DispatchTest : public ManagerFixture, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, OnePressRunsItsBranchOnce) {
    const DispatchCase& c = GetParam();
    output.trusted = c.trusted;
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    manager->updateMappings(c.mapped ? mapping(GamepadButton::buttonB, KeyboardKey::escape)
                                     : QList<ButtonMapping>{});
    runQueued();
    const int promptsBefore = output.promptingTrustQueries;
    mark();
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    runQueued();
    EXPECT_EQ(messagesSinceMark(), c.lines);
    EXPECT_EQ(manager->debugMessage(), c.debugMessage);
    EXPECT_EQ(manager->lastButtonPressed(), GamepadButton::buttonB);
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), c.sentKey);
    EXPECT_EQ(manager->hasAccessibilityPermission(), c.trusted);
    // The press asks with the prompt option exactly when the button is mapped.
    if (c.mapped) {
        EXPECT_GE(output.promptingTrustQueries - promptsBefore, 1);
    } else {
        EXPECT_EQ(output.promptingTrustQueries, promptsBefore);
    }
    // Held past several poll ticks and released: nothing more.
    processEventsFor(150ms);
    controller->profile()->setPressed(GamepadButton::buttonB, false);
    processEventsFor(60ms);
    keyboard->waitUntilIdle();
    EXPECT_EQ(messagesSinceMark(), c.lines);
    const auto events = output.events();
    if (c.sentKey) {
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, FakeInputOutput::Kind::keyDown);
        EXPECT_EQ(events[0].key, KeyboardKey::escape);
        EXPECT_EQ(events[1].kind, FakeInputOutput::Kind::keyUp);
        EXPECT_GE(events[1].at - events[0].at, 50ms);
    } else {
        EXPECT_TRUE(events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Branches, DispatchTest,
    ::testing::Values(DispatchCase{"unmapped",
                                   false,
                                   true,
                                   {QStringLiteral("🎮 按下: B"), QStringLiteral("⚠️  B 未设置映射")},
                                   QStringLiteral("⚠️  B 未设置映射"),
                                   std::nullopt},
                      DispatchCase{"noPermission",
                                   true,
                                   false,
                                   {QStringLiteral("🎮 按下: B"), QStringLiteral("⌨️  映射: B → ESC"),
                                    QStringLiteral("❌ 权限状态: 未授权，无法发送按键")},
                                   QStringLiteral("❌ 需要辅助功能权限"),
                                   std::nullopt},
                      DispatchCase{"granted",
                                   true,
                                   true,
                                   {QStringLiteral("🎮 按下: B"), QStringLiteral("⌨️  映射: B → ESC"),
                                    QStringLiteral("⌨️  发送: B → ESC")},
                                   QStringLiteral("✅ B → ESC"),
                                   KeyboardKey::escape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, PressHandlersDispatchEveryButtonAndIgnoreReleases) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    QList<ButtonMapping> all;
    for (GamepadButton button : kAllGamepadButtons) {
        all << ButtonMapping(button, KeyboardKey::space);
    }
    manager->updateMappings(all);
    for (GamepadButton button : kAllGamepadButtons) {
        SCOPED_TRACE(rawValue(button).toStdString());
        mark();
        controller->profile()->setPressed(button, true);
        controller->profile()->setPressed(button, false);
        runQueued();
        QStringList expected;
        if (button == GamepadButton::buttonA) {
            expected << QStringLiteral("🎮 [事件] A按钮按下");
        }
        const QString name = englishName(button);
        expected << QStringLiteral("🎮 按下: ") + name
                 << QStringLiteral("⌨️  映射: ") + name + QStringLiteral(" → SPACE")
                 << QStringLiteral("⌨️  发送: ") + name + QStringLiteral(" → SPACE");
        // A poller tick between the press and its handler claims the press first: then it is the
        // poller's, with the poller's line before the same dispatch (still once, as the count below says).
        QStringList lines = messagesSinceMark();
        lines.removeOne(QStringLiteral("🎮 %1 按下").arg(name));
        EXPECT_EQ(lines, expected);
    }
    processEventsFor(120ms);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 2 * kGamepadButtonCount);
}

// Only a key is a key pressed: a mouse button's tap leaves the last key as it was.
TEST_F(ManagerTest, AMouseButtonTapLeavesTheLastKeyPressed) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    manager->updateMappings(
        {ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape),
         ButtonMapping(GamepadButton::buttonX, MappingAction{MouseButton::left, {}, MappingBehavior::tap})});
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    runQueued();
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), KeyboardKey::escape);
    mark();
    controller->profile()->setPressed(GamepadButton::buttonX, true);
    runQueued();
    EXPECT_EQ(countSinceMark(QStringLiteral("⌨️  发送: X → ") +
                             actionName(MappingAction{MouseButton::left, {}, MappingBehavior::tap},
                                        AppLanguage::english)),
              1);
    EXPECT_EQ(manager->lastButtonPressed(), GamepadButton::buttonX);
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), KeyboardKey::escape);
    keyboard->waitUntilIdle();
}

TEST_F(ManagerTest, NamesFollowTheInterfaceLanguage) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    manager->updateMappings(mapping(GamepadButton::dpadUp, KeyboardKey::space));
    localization.setCurrentLanguage(AppLanguage::chinese);
    mark();
    controller->profile()->setPressed(GamepadButton::dpadUp, true);
    runQueued();
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(messagesSinceMark(), QStringList({QStringLiteral("🎮 按下: 方向键上"),
                                                QStringLiteral("⌨️  映射: 方向键上 → 空格"),
                                                QStringLiteral("⌨️  发送: 方向键上 → 空格")}));
    EXPECT_EQ(manager->debugMessage(), QStringLiteral("✅ 方向键上 → 空格"));
}

TEST_F(ManagerTest, UpdateMappingsCountsRecordsAndTheLaterRecordWins) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    mark();
    manager->updateMappings({ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape),
                             ButtonMapping(GamepadButton::buttonB, KeyboardKey::space)});
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    controller->profile()->setPressed(GamepadButton::buttonB, false);
    manager->updateMappings({});
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    runQueued();
    EXPECT_EQ(messagesSinceMark(),
              QStringList({QStringLiteral("🔄 已更新 2 个按键映射"), QStringLiteral("🎮 按下: B"),
                           QStringLiteral("⌨️  映射: B → SPACE"),
                           QStringLiteral("⌨️  发送: B → SPACE"), QStringLiteral("🔄 已清空按键映射"),
                           QStringLiteral("🎮 按下: B"), QStringLiteral("⚠️  B 未设置映射")}));
    // The last key sent stays when mapping goes off.
    EXPECT_EQ(manager->lastKeyboardKeyPressed(), KeyboardKey::space);
}

TEST_F(ManagerTest, TheLogKeepsTheNewestTwentyAndPrintsEveryEntryAtOnce) {
    createManager();
    mark();
    for (int n = 1; n <= 25; ++n) {
        QList<ButtonMapping> list;
        for (int i = 0; i < n; ++i) {
            list << ButtonMapping(GamepadButton::buttonA, KeyboardKey::space);
        }
        manager->updateMappings(list);
        // Written to standard output before the queued block runs.
        EXPECT_EQ(messagesSinceMark().size(), n);
    }
    runQueued();
    const QStringList logs = manager->debugLogs();
    ASSERT_EQ(logs.size(), 20);
    EXPECT_TRUE(logs.front().endsWith(QStringLiteral("] 🔄 已更新 25 个按键映射")));
    EXPECT_TRUE(logs.back().endsWith(QStringLiteral("] 🔄 已更新 6 个按键映射")));
    EXPECT_TRUE(logs.front().startsWith(QLatin1Char('[')));
    EXPECT_EQ(messagesSinceMark().size(), 25);
}

TEST_F(ManagerTest, DisconnectOfAnotherControllerLeavesTheCurrentOneAttached) {
    const auto first = pad(QStringLiteral("First Pad"));
    controllers.addConnected(first);
    createManager();
    const auto second = pad(QStringLiteral("Second Pad"));
    controllers.connect(second);
    runQueued();
    mark();
    controllers.disconnect(first);
    runQueued();
    EXPECT_EQ(messagesSinceMark(), QStringList({QStringLiteral("🎮 手柄已断开")}));
    EXPECT_TRUE(manager->isControllerConnected());
    EXPECT_EQ(manager->connectedControllerName(), QStringLiteral("Second Pad"));
}

TEST_F(ManagerTest, DisconnectOfTheCurrentControllerAttachesTheFirstRemainingOne) {
    const auto first = pad(QStringLiteral("First Pad"));
    const auto second =
        pad(QStringLiteral("Nintendo Switch Pro Controller"), QStringLiteral("Switch Pro Controller"));
    controllers.addConnected(first);
    controllers.addConnected(second);
    createManager();
    mark();
    controllers.disconnect(first);
    runQueued();
    QStringList expected{QStringLiteral("🎮 手柄已断开")};
    expected << attachLines(QStringLiteral("Nintendo Switch Pro Controller"),
                            QStringLiteral("Switch Pro Controller"), QStringLiteral("Switch Pro Controller"));
    EXPECT_EQ(messagesSinceMark(), expected);
    EXPECT_TRUE(manager->isControllerConnected());
    EXPECT_EQ(manager->connectedControllerName(), QStringLiteral("Nintendo Switch Pro Controller"));
    EXPECT_EQ(manager->detectedControllerType(), ControllerType::switchPro);

    // The last one going leaves the manager detached; the family fields keep their values.
    mark();
    controllers.disconnect(second);
    runQueued();
    EXPECT_EQ(messagesSinceMark(), QStringList({QStringLiteral("🎮 手柄已断开")}));
    EXPECT_FALSE(manager->isControllerConnected());
    EXPECT_EQ(manager->connectedControllerName(), QString());
    EXPECT_EQ(manager->gamepadType(), QStringLiteral("Switch Pro Controller"));
    EXPECT_EQ(manager->detectedControllerType(), ControllerType::switchPro);
    EXPECT_TRUE(manager->isExtendedGamepad());
}

struct DriverCase {
    const char* path;  // %1 is the kernel release
    bool installed;
};

class DriverCheckTest : public ManagerFixture, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverCheckTest, FindsXpadLoadedAsAModuleFileOrXpadneo) {
    files.paths = {QString::fromLatin1(GetParam().path).arg(QSysInfo::kernelVersion())};
    createManager();
    const QStringList lines = messages();
    EXPECT_EQ(manager->is360ControllerInstalled(), GetParam().installed);
    if (GetParam().installed) {
        EXPECT_EQ(lines.mid(1, 1), QStringList({QStringLiteral("✅ xpad 驱动已安装")}));
        EXPECT_EQ(lines.at(2), QStringLiteral("🔐 辅助功能权限: ✅ 已授权"));
    } else {
        EXPECT_EQ(lines.mid(1, 2), QStringList({QStringLiteral("⚠️ 未检测到 xpad 驱动"),
                                                QStringLiteral("💡 需要安装 xpad 才能使用 Xbox 手柄")}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DriverCheckTest,
    ::testing::Values(DriverCase{"/sys/module/xpad", true},
                      DriverCase{"/lib/modules/%1/kernel/drivers/input/joystick/xpad.ko", true},
                      DriverCase{"/lib/modules/%1/kernel/drivers/input/joystick/xpad.ko.xz", true},
                      DriverCase{"/lib/modules/%1/kernel/drivers/input/joystick/xpad.ko.zst", true},
                      DriverCase{"/sys/module/hid_xpadneo", true},
                      DriverCase{"/lib/modules/0.0.0-other/kernel/drivers/input/joystick/xpad.ko", false},
                      DriverCase{"/sys/module/xpadneo", false}));

TEST_F(ManagerTest, PermissionCheckAsksWithoutPromptAndCanBeRepeated) {
    output.trusted = false;
    createManager();
    EXPECT_TRUE(messages().contains(QStringLiteral("🔐 辅助功能权限: ❌ 未授权")));
    EXPECT_FALSE(manager->hasAccessibilityPermission());
    output.trusted = true;
    mark();
    manager->checkAccessibilityPermission();
    EXPECT_FALSE(manager->hasAccessibilityPermission());  // queued
    runQueued();
    EXPECT_TRUE(manager->hasAccessibilityPermission());
    EXPECT_EQ(messagesSinceMark(), QStringList({QStringLiteral("🔐 辅助功能权限: ✅ 已授权")}));
    EXPECT_EQ(output.promptingTrustQueries.load(), 0);
}

// XTest through XWayland posts input, so the permission holds and presses are sent, but it is reported as
// limited, never as granted.
TEST_F(ManagerTest, PermissionThatReachesOnlyX11WindowsIsLimitedAndPressesAreStillSent) {
    output.reachValue = InputReach::x11WindowsOnly;
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    EXPECT_TRUE(messages().contains(
        QStringLiteral("🔐 辅助功能权限: ⚠️ 受限 (按键只送达 X11 (XWayland) 窗口)")))
        << messages().join('\n').toStdString();
    EXPECT_FALSE(messages().contains(QStringLiteral("🔐 辅助功能权限: ✅ 已授权")));
    EXPECT_TRUE(manager->hasAccessibilityPermission());
    EXPECT_TRUE(manager->isPermissionLimited());

    manager->updateMappings(mapping(GamepadButton::buttonB, KeyboardKey::escape));
    runQueued();
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    runQueued();
    controller->profile()->setPressed(GamepadButton::buttonB, false);
    keyboard->waitUntilIdle();
    EXPECT_EQ(output.events().size(), 2u) << "a limited reach still posts the tap";

    output.trusted = false;
    manager->checkAccessibilityPermission();
    runQueued();
    EXPECT_FALSE(manager->isPermissionLimited()) << "nothing posted is no limit but a denial";
    EXPECT_FALSE(manager->hasAccessibilityPermission());
}

TEST_F(ManagerTest, TeardownStopsPollerAndProbeAndUnregisters) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    manager->updateMappings(mapping(GamepadButton::buttonB, KeyboardKey::escape));
    manager->startRealtimeMonitoring();
    runQueued();
    EXPECT_EQ(controllers.observerCount(), 1u);
    manager.reset();
    EXPECT_EQ(controllers.observerCount(), 0u);
    const qsizetype before = messages().size();
    // Presses for the handlers and for a poller: nobody answers any more.
    controller->profile()->setPressed(GamepadButton::buttonA, true);
    controller->profile()->setPressed(GamepadButton::buttonB, true, false);
    processEventsFor(200ms);
    keyboard->waitUntilIdle();
    EXPECT_EQ(messages().size(), before);
    EXPECT_TRUE(output.events().empty());
}

}  // namespace

// Mapping switched on and off on the main thread while another thread (the backend's input thread here)
// presses: a press made once the switch off has returned gets no tap, and no press gets two.
TEST_F(ManagerTest, MappingSwitchedOffWhilePressesArriveSendsNothingForTheLaterOnes) {
    const auto controller = pad();
    controllers.addConnected(controller);
    createManager();
    const auto keyDowns = [&] {
        const auto events = output.events();
        return std::count_if(events.begin(), events.end(),
                             [](const auto& event) { return event.kind == FakeInputOutput::Kind::keyDown; });
    };
    enum class Phase { off, switching, on };
    constexpr int kEnough = 25;  // presses made in each of the steady phases
    std::mutex phaseMutex;
    Phase phase = Phase::off;  // guarded by phaseMutex; the backend presses while holding it
    std::atomic<bool> done{false};
    std::array<int, 3> presses{};  // by phase; the backend thread's until joined
    int tapsOfPressesWhileOff = 0;

    std::thread backend([&] {
        for (int i = 0; i < 20000 && (presses[0] < kEnough || presses[2] < kEnough); ++i) {
            {
                std::lock_guard lock(phaseMutex);
                const Phase now = phase;
                if (presses[static_cast<int>(now)] < kEnough) {
                    // While off: every tap asked for earlier has completed, so any key-down now is this
                    // press's.
                    if (now == Phase::off) {
                        keyboard->waitUntilIdle();
                    }
                    const auto before = keyDowns();
                    controller->profile()->setPressed(GamepadButton::buttonB, true);
                    controller->profile()->setPressed(GamepadButton::buttonB, false);
                    ++presses[static_cast<int>(now)];
                    if (now == Phase::off) {
                        keyboard->waitUntilIdle();
                        tapsOfPressesWhileOff += static_cast<int>(keyDowns() - before);
                    }
                }
            }
            // Lets the main thread switch between presses.
            std::this_thread::sleep_for(200us);
        }
        done = true;
    });
    const auto enter = [&](Phase next) {
        std::lock_guard lock(phaseMutex);
        phase = next;
    };
    while (!done) {
        enter(Phase::switching);
        manager->updateMappings(mapping(GamepadButton::buttonB, KeyboardKey::escape));
        enter(Phase::on);
        processEventsFor(1ms);
        enter(Phase::switching);
        manager->updateMappings({});
        enter(Phase::off);
        processEventsFor(1ms);
    }
    backend.join();
    processEventsFor(60ms);  // the poller's last hand-offs
    keyboard->waitUntilIdle();

    EXPECT_EQ(presses[0], kEnough);
    EXPECT_EQ(presses[2], kEnough);
    EXPECT_EQ(tapsOfPressesWhileOff, 0);
    const auto taps = keyDowns();
    EXPECT_GT(taps, 0);
    EXPECT_LE(taps, presses[1] + presses[2]);
    // Every press sent is a tap, or was still queued when mapping went off and dropped with the others.
    static const QRegularExpression droppedLine(
        QStringLiteral("^🗑️ 已丢弃 (\\d+) 个尚未发送的按键$"));
    long dropped = 0;
    for (const QString& line : captured->lines()) {
        if (const auto match = droppedLine.match(line); match.hasMatch()) {
            dropped += match.captured(1).toLong();
        }
    }
    EXPECT_EQ(messages().count(QStringLiteral("⌨️  发送: B → ESC")), taps + dropped);
}
