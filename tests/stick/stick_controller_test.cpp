#include "output/HeldOutput.h"
#include "output/JoystickMouseController.h"
#include "support/FakeControllers.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;
using Kind = FakeInputOutput::Kind;
using namespace std::chrono_literals;

namespace {

const QString kStarted = QStringLiteral("✅ 启动摇杆触摸屏滚动控制");
const QString kSettings = QStringLiteral("   灵敏度: 3.0, 死区: 0.15");
const QString kAlreadyRunning = QStringLiteral("⚠️ 摇杆滚动已经在运行");
const QString kStopped = QStringLiteral("🛑 停止摇杆触摸屏滚动控制");
const QString kNoController = QStringLiteral("⚠️ 摇杆控制: 没有手柄连接");
const QString kClicked = QStringLiteral("🖱️ 左摇杆按下: 产生点击事件");
const QString kStickValuesPrefix = QStringLiteral("🕹️ 右摇杆值: ");

std::vector<FakeInputOutput::Event> eventsOf(const FakeInputOutput& io, Kind kind) {
    std::vector<FakeInputOutput::Event> result;
    for (const auto& event : io.events()) {
        if (event.kind == kind) {
            result.push_back(event);
        }
    }
    return result;
}

std::size_t countOf(const FakeInputOutput& io, Kind kind) {
    return eventsOf(io, kind).size();
}

// Waits until at least `count` events of `kind` have been posted in total.
bool waitForCount(const FakeInputOutput& io, Kind kind, std::size_t count) {
    return waitUntil([&] { return countOf(io, kind) >= count; });
}

qsizetype linesEqual(CapturedStdout& out, const QString& line) {
    return out.lines().count(line);
}

qsizetype linesStartingWith(CapturedStdout& out, const QString& prefix) {
    const QStringList lines = out.lines();
    return std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
}

struct StickRig {
    FakeInputOutput io;
    HeldOutput held{io};
    std::shared_ptr<FakeGamepadProfile> gamepad = std::make_shared<FakeGamepadProfile>();
    JoystickMouseController controller{io, held};
    StickRig() { controller.setup(gamepad); }
};

}  // namespace

TEST(JoystickMouseControllerTest, StartsWithTheDefaultsAndDoesNothingUntilStarted) {
    FakeInputOutput io;
    HeldOutput held(io);
    JoystickMouseController controller(io, held);
    EXPECT_FALSE(controller.isEnabled());
    EXPECT_EQ(controller.sensitivity(), 3.0f);
    EXPECT_EQ(controller.mouseSensitivity(), 15.0f);
    EXPECT_EQ(controller.deadzone(), 0.15f);
    EXPECT_FALSE(controller.isRunning());

    auto gamepad = std::make_shared<FakeGamepadProfile>();
    gamepad->setLeftThumbstick({1.0f, 1.0f});
    gamepad->setRightThumbstick({1.0f, 1.0f});
    CapturedStdout out;
    controller.setup(gamepad);
    processEventsFor(100ms);
    EXPECT_TRUE(io.events().empty());
    EXPECT_TRUE(out.lines().isEmpty());
}

TEST(JoystickMouseControllerTest, SettersStoreAndSignalChanges) {
    FakeInputOutput io;
    HeldOutput held(io);
    JoystickMouseController controller(io, held);
    QSignalSpy enabled(&controller, &JoystickMouseController::isEnabledChanged);
    QSignalSpy scroll(&controller, &JoystickMouseController::sensitivityChanged);
    QSignalSpy mouse(&controller, &JoystickMouseController::mouseSensitivityChanged);
    QSignalSpy deadzone(&controller, &JoystickMouseController::deadzoneChanged);

    controller.setEnabled(true);
    controller.setSensitivity(5.5f);
    controller.setMouseSensitivity(30.0f);
    controller.setDeadzone(0.05f);
    // Setting the value already held changes nothing and says nothing.
    controller.setDeadzone(0.05f);

    EXPECT_TRUE(controller.isEnabled());
    EXPECT_EQ(controller.sensitivity(), 5.5f);
    EXPECT_EQ(controller.mouseSensitivity(), 30.0f);
    EXPECT_EQ(controller.deadzone(), 0.05f);
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_EQ(enabled.at(0).at(0).toBool(), true);
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).toFloat(), 5.5f);
    ASSERT_EQ(mouse.count(), 1);
    EXPECT_EQ(mouse.at(0).at(0).toFloat(), 30.0f);
    ASSERT_EQ(deadzone.count(), 1);
    EXPECT_EQ(deadzone.at(0).at(0).toFloat(), 0.05f);
    // The switch is the user's: it starts nothing by itself.
    EXPECT_FALSE(controller.isRunning());
}

TEST(JoystickMouseControllerTest, StartTwiceLeavesOneTimerAndStopEndsIt) {
    StickRig rig;
    rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
    CapturedStdout out;
    const auto before = std::chrono::steady_clock::now();
    rig.controller.start();
    rig.controller.start();
    EXPECT_EQ(out.lines(), QStringList({kStarted, kSettings, kAlreadyRunning}));
    EXPECT_TRUE(rig.controller.isRunning());

    // The first tick comes at once.
    ASSERT_TRUE(waitForCount(rig.io, Kind::move, 1));
    processEventsFor(500ms);
    rig.controller.stop();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_FALSE(rig.controller.isRunning());
    EXPECT_EQ(out.lines().last(), kStopped);

    // One 16 ms grid: load can only make ticks fewer, a second timer would double them.
    const auto moves = countOf(rig.io, Kind::move);
    const double window = std::chrono::duration<double, std::milli>(after - before).count();
    EXPECT_LE(static_cast<double>(moves), window / 16.0 + 2.0);
    EXPECT_GE(moves, 2u);

    processEventsFor(100ms);
    EXPECT_EQ(countOf(rig.io, Kind::move), moves) << "a tick after stop()";
}

TEST(JoystickMouseControllerTest, StopWhenStoppedOnlyPrints) {
    StickRig rig;
    rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
    CapturedStdout out;
    rig.controller.stop();
    EXPECT_EQ(out.lines(), QStringList({kStopped}));
    EXPECT_FALSE(rig.controller.isRunning());

    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::move, 1));
    rig.controller.stop();
    rig.controller.stop();
    EXPECT_EQ(out.lines(), QStringList({kStopped, kStarted, kSettings, kStopped, kStopped}));

    // And start() works again after any number of stops.
    const auto moves = countOf(rig.io, Kind::move);
    rig.controller.start();
    EXPECT_TRUE(waitForCount(rig.io, Kind::move, moves + 1));
}

TEST(JoystickMouseControllerTest, TheStartLineShowsTheScrollMultiplierAndTheDeadZone) {
    StickRig rig;
    rig.controller.setSensitivity(10.0f);
    rig.controller.setMouseSensitivity(5.0f);
    rig.controller.setDeadzone(0.35f);
    CapturedStdout out;
    rig.controller.start();
    EXPECT_EQ(out.lines(), QStringList({kStarted, QStringLiteral("   灵敏度: 10.0, 死区: 0.35")}));
}

TEST(JoystickMouseControllerTest, DestructionStops) {
    FakeInputOutput io;
    auto gamepad = std::make_shared<FakeGamepadProfile>();
    gamepad->setLeftThumbstick({1.0f, 0.0f});
    CapturedStdout out;
    {
        HeldOutput held(io);
        JoystickMouseController controller(io, held);
        controller.setup(gamepad);
        controller.start();
        ASSERT_TRUE(waitForCount(io, Kind::move, 1));
    }
    EXPECT_EQ(out.lines().last(), kStopped);
    const auto moves = countOf(io, Kind::move);
    processEventsFor(100ms);
    EXPECT_EQ(countOf(io, Kind::move), moves);
}

TEST(JoystickMouseControllerTest, EachTickPostsTheStepsOfTheSticks) {
    struct Case {
        const char* name;
        StickPosition left, right;
        // The first two ticks' posts; empty when the tick posts nothing of that kind.
        std::vector<std::pair<int, int>> moves, scrolls;
    };
    const Case cases[] = {
        // 1.5 up is posted as 1 then 2: the half carries over.
        {"(0.2, 0.1) at 15", {0.2f, 0.1f}, {}, {{3, -1}, {3, -2}}, {}},
        {"full left and down", {-1.0f, -1.0f}, {}, {{-15, 15}, {-15, 15}}, {}},
        // 0.9 truncates to 0 and is still posted; the next tick's 1.8 posts 1.
        {"0.3 up at 3", {}, {0.0f, 0.3f}, {}, {{0, 0}, {1, 0}}},
        {"full up at 3", {}, {0.0f, 1.0f}, {}, {{3, 0}, {3, 0}}},
        {"full right at 3", {}, {1.0f, 0.0f}, {}, {{0, 3}, {0, 3}}},
        {"down and left", {}, {-1.0f, -0.5f}, {}, {{-1, -3}, {-2, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickRig rig;
        rig.gamepad->setLeftThumbstick(c.left);
        rig.gamepad->setRightThumbstick(c.right);
        CapturedStdout out;
        rig.controller.start();
        const Kind counted = c.moves.empty() ? Kind::scroll : Kind::move;
        ASSERT_TRUE(waitForCount(rig.io, counted, 2));
        rig.controller.stop();
        const auto moves = eventsOf(rig.io, Kind::move);
        const auto scrolls = eventsOf(rig.io, Kind::scroll);
        if (c.moves.empty()) {
            EXPECT_TRUE(moves.empty());
        } else {
            for (std::size_t i = 0; i < c.moves.size(); ++i) {
                EXPECT_EQ(std::make_pair(moves[i].a, moves[i].b), c.moves[i]) << "tick " << i + 1;
            }
        }
        if (c.scrolls.empty()) {
            EXPECT_TRUE(scrolls.empty());
        } else {
            for (std::size_t i = 0; i < c.scrolls.size(); ++i) {
                EXPECT_EQ(std::make_pair(scrolls[i].a, scrolls[i].b), c.scrolls[i]) << "tick " << i + 1;
            }
        }
    }
}

TEST(JoystickMouseControllerTest, TheRightStickBackInTheDeadZoneEndsTheScrollOnce) {
    StickRig rig;
    rig.controller.setSensitivity(1.0f);
    // 0.3 px a tick: the first posts are 0, 0, 0, 1 when the scroll starts from nothing.
    rig.gamepad->setRightThumbstick({0.0f, 0.3f});
    // L3 held shows that ticks run while the right stick posts nothing.
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 6));
    EXPECT_EQ(countOf(rig.io, Kind::scrollEnd), 0u);

    rig.gamepad->setRightThumbstick({0.0f, 0.1f});
    ASSERT_TRUE(waitForCount(rig.io, Kind::scrollEnd, 1));
    processEventsFor(150ms);
    EXPECT_EQ(countOf(rig.io, Kind::scrollEnd), 1u);
    auto events = rig.io.events();
    const auto end =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::scrollEnd; });
    EXPECT_TRUE(std::none_of(end, events.end(), [](const auto& e) { return e.kind == Kind::scroll; }));

    // Deflected again, the scroll starts from nothing: the fraction kept before is gone.
    const std::size_t before = countOf(rig.io, Kind::scroll);
    rig.gamepad->setRightThumbstick({0.0f, 0.3f});
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, before + 4));
    rig.controller.stop();
    const auto scrolls = eventsOf(rig.io, Kind::scroll);
    std::vector<int> posted;
    for (std::size_t i = before; i < before + 4; ++i) {
        posted.push_back(scrolls[i].a);
    }
    EXPECT_EQ(posted, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(countOf(rig.io, Kind::scrollEnd), 1u);
}

TEST(JoystickMouseControllerTest, AnAxisEqualToTheDeadZoneDoesNothing) {
    StickRig rig;
    rig.gamepad->setLeftThumbstick({0.15f, -0.15f});
    rig.gamepad->setRightThumbstick({-0.15f, 0.15f});
    // A left-stick press lets us see that ticks run while the sticks post nothing.
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::mouseUp, 1));
    processEventsFor(200ms);
    rig.controller.stop();
    EXPECT_EQ(countOf(rig.io, Kind::move), 0u);
    EXPECT_EQ(countOf(rig.io, Kind::scroll), 0u);
}

TEST(JoystickMouseControllerTest, SliderChangesTakeEffectOnTheNextTick) {
    StickRig rig;
    rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
    rig.gamepad->setRightThumbstick({0.0f, 1.0f});
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 3));

    struct Change {
        const char* name;
        std::function<void()> apply;
        Kind kind;
        std::function<bool(const FakeInputOutput::Event&)> isNew;
    };
    const Change changes[] = {
        {"mouse 30", [&] { rig.controller.setMouseSensitivity(30.0f); }, Kind::move,
         [](const auto& e) { return e.a == 30; }},
        {"scroll 10", [&] { rig.controller.setSensitivity(10.0f); }, Kind::scroll,
         [](const auto& e) { return e.a == 10; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::size_t before = countOf(rig.io, change.kind);
        change.apply();
        ASSERT_TRUE(waitForCount(rig.io, change.kind, before + 5));
        const auto events = eventsOf(rig.io, change.kind);
        // A tick under way at the change may still use the old value; every later one uses the new.
        for (std::size_t i = before + 1; i < events.size(); ++i) {
            EXPECT_TRUE(change.isNew(events[i])) << "post " << i << ": " << events[i].a;
        }
        for (std::size_t i = 0; i < before; ++i) {
            EXPECT_FALSE(change.isNew(events[i])) << "post " << i << ": " << events[i].a;
        }
    }

    // A dead zone equal to full deflection silences both sticks from the next tick on.
    rig.controller.setDeadzone(1.0f);
    processEventsFor(50ms);
    const auto posted = rig.io.events().size();
    processEventsFor(200ms);
    EXPECT_EQ(rig.io.events().size(), posted);
    rig.controller.setDeadzone(0.15f);
    EXPECT_TRUE(waitForCount(rig.io, Kind::move, countOf(rig.io, Kind::move) + 2));
}

TEST(JoystickMouseControllerTest, HoldingL3ClicksOncePerPress) {
    StickRig rig;
    // The right stick makes each tick visible as one scroll post.
    rig.gamepad->setRightThumbstick({0.0f, 0.5f});
    CapturedStdout out;
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 2));

    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    std::size_t ticks = countOf(rig.io, Kind::scroll);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, ticks + 30));
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 1u);
    EXPECT_EQ(linesEqual(out, kClicked), 1);

    rig.gamepad->setPressed(GamepadButton::leftThumbstick, false);
    ticks = countOf(rig.io, Kind::scroll);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, ticks + 5));
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 1u);

    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    ticks = countOf(rig.io, Kind::scroll);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, ticks + 30));
    rig.controller.stop();
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 2u);
    EXPECT_EQ(linesEqual(out, kClicked), 2);
}

// The ticks count presses; presses they were not there for are not theirs: none made while stopped, none of
// another controller's earlier ones.
TEST(JoystickMouseControllerTest, OnlyPressesMadeWhileRunningOnTheProfileClick) {
    StickRig rig;
    rig.gamepad->setRightThumbstick({0.0f, 0.5f});
    const auto pressAndRelease = [](FakeGamepadProfile& gamepad, int times) {
        for (int i = 0; i < times; ++i) {
            gamepad.setPressed(GamepadButton::leftThumbstick, true);
            gamepad.setPressed(GamepadButton::leftThumbstick, false);
        }
    };
    const auto runFor = [&](std::size_t ticks) {
        rig.controller.start();
        ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + ticks));
    };
    runFor(2);
    rig.controller.stop();
    pressAndRelease(*rig.gamepad, 3);
    runFor(5);
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 0u);

    auto other = std::make_shared<FakeGamepadProfile>();
    other->setRightThumbstick({0.0f, 0.5f});
    pressAndRelease(*other, 4);
    rig.controller.setup(other);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + 5));
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 0u);

    // Two presses between two ticks: two clicks.
    pressAndRelease(*other, 2);
    ASSERT_TRUE(waitForCount(rig.io, Kind::mouseUp, 2));
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + 5));
    rig.controller.stop();
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 2u);
}

// A whole L3 press made after start() and before the first tick runs (the tick thread late to start on a
// loaded machine): the profile presses and releases L3 the first time a thread other than the main one
// reads it. Made while running, the press clicks.
class PressBeforeTheFirstTickProfile final : public GamepadProfile {
public:
    bool hasElement(GamepadButton) const override { return true; }
    bool isPressed(GamepadButton) const override { return false; }
    std::uint64_t pressCount(GamepadButton button) const override {
        return button == GamepadButton::leftThumbstick ? m_presses.load() : 0;
    }
    StickPosition leftThumbstick() const override { return {}; }
    // Each tick scrolls, so that the test can count them.
    StickPosition rightThumbstick() const override { return {0.0f, 0.5f}; }
    bool isConnected() const override {
        if (std::this_thread::get_id() != m_mainThread && !m_pressed.exchange(true)) {
            m_presses.store(1);
        }
        return true;
    }

private:
    const std::thread::id m_mainThread = std::this_thread::get_id();
    mutable std::atomic<bool> m_pressed{false};
    mutable std::atomic<std::uint64_t> m_presses{0};
};

TEST(JoystickMouseControllerTest, APressBeforeTheFirstTickClicks) {
    FakeInputOutput io;
    HeldOutput held{io};
    const auto gamepad = std::make_shared<PressBeforeTheFirstTickProfile>();
    JoystickMouseController controller{io, held};
    controller.setup(gamepad);
    CapturedStdout out;
    controller.start();
    ASSERT_TRUE(waitForCount(io, Kind::scroll, 5));
    controller.stop();
    EXPECT_EQ(countOf(io, Kind::mouseUp), 1u);
    EXPECT_EQ(linesEqual(out, kClicked), 1);
}

// The click and a hold of the left button share the one record of what is down: a click during the hold
// posts nothing, and the hold's release is the button's one up.
TEST(JoystickMouseControllerTest, AClickDuringAHoldOfTheLeftButtonPostsNothing) {
    StickRig rig;
    rig.gamepad->setRightThumbstick({0.0f, 0.5f});
    const HeldOutput::Holder hold = rig.held.newHolder();
    ASSERT_TRUE(rig.held.press(MouseButton::left, hold));
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 2));
    for (int press = 0; press < 3; ++press) {
        rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
        ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + 3));
        rig.gamepad->setPressed(GamepadButton::leftThumbstick, false);
        ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + 3));
    }
    EXPECT_EQ(rig.held.release(MouseButton::left, hold), std::optional<bool>(true));
    // After the hold, a click is a click again.
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    ASSERT_TRUE(waitForCount(rig.io, Kind::mouseUp, 2));
    rig.controller.stop();

    std::vector<Kind> buttons;
    for (const auto& event : rig.io.events()) {
        if (event.kind != Kind::scroll && event.kind != Kind::scrollEnd) {
            buttons.push_back(event.kind);
        }
    }
    EXPECT_EQ(buttons, (std::vector<Kind>{Kind::mouseDown, Kind::mouseUp, Kind::mouseDown, Kind::mouseUp}));
}

TEST(JoystickMouseControllerTest, AProfileWithoutL3NeverClicks) {
    StickRig rig;
    rig.gamepad->setRightThumbstick({0.0f, 0.5f});
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    rig.gamepad->setElementPresent(GamepadButton::leftThumbstick, false);
    CapturedStdout out;
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 20));
    rig.controller.stop();
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 0u);
    EXPECT_EQ(linesEqual(out, kClicked), 0);
}

TEST(JoystickMouseControllerTest, AnUnreadablePointerEndsTheTickAndAFailedClickStaysSilent) {
    StickRig rig;
    rig.io.failPointer = true;
    rig.io.failMouseButtons = true;
    rig.gamepad->setRightThumbstick({0.0f, 1.0f});
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    CapturedStdout out;
    rig.controller.start();
    // Left stick centred: the click fails (no line), the tick goes on and scrolls; the press is taken as
    // seen, so the click is not retried while L3 stays down.
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 10));
    rig.io.failPointer = false;
    rig.io.failMouseButtons = false;
    const auto scrolls = countOf(rig.io, Kind::scroll);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, scrolls + 5));
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 0u);
    EXPECT_EQ(linesEqual(out, kClicked), 0);

    // Left stick deflected and the pointer unreadable: the tick ends before clicking and scrolling.
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, false);
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, countOf(rig.io, Kind::scroll) + 3));
    rig.io.failPointer = true;
    rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
    processEventsFor(50ms);
    rig.gamepad->setPressed(GamepadButton::leftThumbstick, true);
    const auto posted = rig.io.events().size();
    processEventsFor(200ms);
    EXPECT_EQ(rig.io.events().size(), posted);

    // Once the pointer reads again, the press that no tick handled yet clicks.
    rig.io.failPointer = false;
    ASSERT_TRUE(waitForCount(rig.io, Kind::mouseUp, 1));
    rig.controller.stop();
    EXPECT_EQ(countOf(rig.io, Kind::mouseUp), 1u);
    EXPECT_EQ(linesEqual(out, kClicked), 1);
}

TEST(JoystickMouseControllerTest, WithoutAControllerNothingIsPostedAndTheMessageIsThrottled) {
    struct Case {
        const char* name;
        std::function<void(StickRig&)> loseController;
    };
    const Case cases[] = {
        {"disconnected", [](StickRig& rig) { rig.gamepad->disconnect(); }},
        // The controller holds the profile weakly: once its owner lets go it reads as none.
        {"released", [](StickRig& rig) { rig.gamepad.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedStdout out;
        const auto created = std::chrono::steady_clock::now();
        StickRig rig;
        rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
        rig.gamepad->setRightThumbstick({0.0f, 1.0f});
        rig.controller.start();
        ASSERT_TRUE(waitForCount(rig.io, Kind::move, 3));

        c.loseController(rig);
        processEventsFor(50ms);
        const auto posted = rig.io.events().size();
        std::chrono::steady_clock::time_point first;
        ASSERT_TRUE(waitUntil(
            [&] {
                first = std::chrono::steady_clock::now();
                return linesEqual(out, kNoController) >= 1;
            },
            5s));
        // The first message waits more than 2 s from the controller's creation.
        EXPECT_GT(first - created, 2s);
        processEventsFor(2500ms);
        rig.controller.stop();
        const auto window = std::chrono::steady_clock::now() - created;
        EXPECT_EQ(rig.io.events().size(), posted);
        // Each message needs more than 2 s since the previous one (or creation).
        const auto messages = linesEqual(out, kNoController);
        EXPECT_GE(messages, 1);
        EXPECT_LE(messages, window / 2s);
    }
}

TEST(JoystickMouseControllerTest, AConnectedControllerStopsTheMessageAndItsOutputResumes) {
    CapturedStdout out;
    FakeInputOutput io;
    HeldOutput held(io);
    JoystickMouseController controller(io, held);
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return linesEqual(out, kNoController) >= 1; }, 5s));
    auto gamepad = std::make_shared<FakeGamepadProfile>();
    gamepad->setLeftThumbstick({0.0f, 1.0f});
    controller.setup(gamepad);
    ASSERT_TRUE(waitForCount(io, Kind::move, 1));
    processEventsFor(2500ms);
    controller.stop();
    EXPECT_EQ(linesEqual(out, kNoController), 1);
    EXPECT_EQ(eventsOf(io, Kind::move).front().b, -15);
}

TEST(JoystickMouseControllerTest, TheStickValuesArePrintedEveryThirtiethDeflectedTickOverTheWholeLife) {
    StickRig rig;
    // The left stick makes every tick visible; the right one is deflected on some of them only.
    rig.gamepad->setLeftThumbstick({0.5f, 0.0f});
    rig.gamepad->setRightThumbstick({-0.25f, 0.5f});
    CapturedStdout out;
    rig.controller.start();
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 20));
    rig.controller.stop();
    EXPECT_EQ(linesStartingWith(out, kStickValuesPrefix), 1);
    EXPECT_TRUE(out.lines().contains(QStringLiteral("🕹️ 右摇杆值: X=-0.25, Y=0.50")));

    rig.controller.start();
    rig.gamepad->setRightThumbstick({});
    std::size_t moves = countOf(rig.io, Kind::move);
    ASSERT_TRUE(waitForCount(rig.io, Kind::move, moves + 15));
    rig.gamepad->setRightThumbstick({0.75f, -1.0f});
    ASSERT_TRUE(waitForCount(rig.io, Kind::scroll, 75));
    rig.controller.stop();
    rig.controller.start();
    moves = countOf(rig.io, Kind::move);
    ASSERT_TRUE(waitForCount(rig.io, Kind::move, moves + 10));
    rig.controller.stop();

    // Every deflected tick posts exactly one scroll, so the scrolls count the deflected ticks.
    const auto deflected = static_cast<qsizetype>(countOf(rig.io, Kind::scroll));
    EXPECT_EQ(linesStartingWith(out, kStickValuesPrefix), (deflected + 29) / 30) << deflected << " ticks";
    EXPECT_TRUE(out.lines().contains(QStringLiteral("🕹️ 右摇杆值: X=0.75, Y=-1.00")));
}

// The ticks come every 16 ms: each tick with the left stick deflected posts one move, stamped by the
// program's clock as it posts it. Over two seconds both the median interval and the mean one (the ticks
// counted over the measured window) stay near 16 ms, also on a loaded machine: a tick may come late, but
// the next ones keep to the grid. A period of 20 ms or more fails this.
TEST(JoystickMouseControllerTest, TicksEverySixteenMilliseconds) {
    StickRig rig;
    rig.gamepad->setLeftThumbstick({1.0f, 0.0f});
    {
        CapturedStdout quiet;
        rig.controller.start();
        processEventsFor(2s);
        rig.controller.stop();
    }
    const auto moves = eventsOf(rig.io, Kind::move);
    ASSERT_GE(moves.size(), 20u);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        intervals.push_back(std::chrono::duration<double, std::milli>(moves[i].at - moves[i - 1].at).count());
    }
    std::sort(intervals.begin(), intervals.end());
    const double median = intervals[intervals.size() / 2];
    const double mean =
        std::chrono::duration<double, std::milli>(moves.back().at - moves.front().at).count() /
        intervals.size();
    EXPECT_GE(median, 14.0);
    EXPECT_LE(median, 18.0);
    EXPECT_GE(mean, 14.0);
    EXPECT_LE(mean, 19.0);
}
