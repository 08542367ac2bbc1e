// Stick control end to end: an SDL virtual controller drives the controller, XTest posts to the X server,
// and a separate X client reads back the pointer and receives the clicks and wheel buttons.

#include "common/ScrollNotches.h"
#include "output/HeldOutput.h"
#include "output/JoystickMouseController.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "platform/x11/XTestOutput.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;
using Type = XKeyReceiver::Type;
using Point = XKeyReceiver::Point;
using namespace std::chrono_literals;

namespace {

const QString kNoController = QStringLiteral("⚠️ 摇杆控制: 没有手柄连接");
const QString kClicked = QStringLiteral("🖱️ 左摇杆按下: 产生点击事件");
constexpr double kTickMs = 16.0;

class FirstController final : public ControllerObserver {
public:
    void controllerDidConnect(const std::shared_ptr<Controller>& controller) override {
        if (!connected) {
            connected = controller;
        }
    }
    void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) override {
        disconnected = disconnected || controller == connected;
    }
    std::shared_ptr<Controller> connected;
    bool disconnected = false;
};

std::size_t buttonEvents(const XKeyReceiver& receiver, Type type, unsigned int button) {
    std::size_t count = 0;
    for (const auto& event : receiver.events(type)) {
        count += event.button == button;
    }
    return count;
}

double elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

class StickEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_TRUE(backend) << "no X display with XTEST";
        output = std::make_unique<FakeInputOutput>(backend.get());
        services = createSdlControllerServices(QString());
        services->addObserver(&observer);
        pad = SdlVirtualPad::attach(*services, {0x045e, 0x02ea, QStringLiteral("Stick Test Pad"), true});
        ASSERT_TRUE(pad);
        ASSERT_TRUE(waitUntil([&] { return observer.connected != nullptr; }));
        profile = observer.connected->extendedGamepad();
        ASSERT_TRUE(profile);
        created = std::chrono::steady_clock::now();
        held = std::make_unique<HeldOutput>(*output);
        controller = std::make_unique<JoystickMouseController>(*output, *held);
        controller->setup(profile);
        receiver.warpPointer({800, 600});
        receiver.settle();
        receiver.clear();
    }

    void TearDown() override {
        controller.reset();
        if (services) {
            services->removeObserver(&observer);
        }
    }

    // Sets a stick and waits until the backend reads it.
    void setStick(bool left, float x, float y) {
        left ? pad->setLeftStick(x, y) : pad->setRightStick(x, y);
        ASSERT_TRUE(waitUntil([&] {
            const StickPosition p = left ? profile->leftThumbstick() : profile->rightThumbstick();
            return std::fabs(p.x - x) < 0.001f && std::fabs(p.y - y) < 0.001f;
        }));
    }

    void setL3(bool pressed) {
        pad->setButton(GamepadButton::leftThumbstick, pressed);
        ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::leftThumbstick) == pressed; }));
    }

    // Waits until everything the output posted so far has reached the receiver. A quiet spell is no proof
    // under load: the server handles one client's requests in order, so a key tap posted after them and
    // seen arriving is.
    void drainOutput() {
        const std::size_t releases = receiver.events(Type::keyRelease).size();
        ASSERT_TRUE(backend->post(KeyboardKey::f12, Press::down));
        ASSERT_TRUE(backend->post(KeyboardKey::f12, Press::up));
        ASSERT_TRUE(receiver.waitForEvents(Type::keyRelease, releases + 1));
    }

    // Runs the event loop until the controller has ticked `ticks` more times (each tick scrolls).
    void waitForTicks(int ticks) {
        const int target = output->tally().scrolls + ticks;
        ASSERT_TRUE(waitUntil([&] { return output->tally().scrolls >= target; }, 10s));
    }

    // The left-button ups the controller posted (one per click).
    int leftButtonUps() const {
        const auto events = output->events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& event) {
            return event.kind == FakeInputOutput::Kind::mouseUp && event.button == MouseButton::left;
        }));
    }

    // XTest only flushes, so the server may handle the last motion a moment later.
    Point pointerOnceAt(Point expected) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        Point location = receiver.pointer();
        while (!(location == expected) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            location = receiver.pointer();
        }
        return location;
    }

    XKeyReceiver receiver;
    std::unique_ptr<InputOutput> backend = createXTestOutput();
    std::unique_ptr<FakeInputOutput> output;
    std::unique_ptr<HeldOutput> held;  // the program's one record of what is down, shared with the holds
    FirstController observer;
    std::unique_ptr<ControllerServices> services;
    std::unique_ptr<SdlVirtualPad> pad;
    std::shared_ptr<GamepadProfile> profile;
    std::unique_ptr<JoystickMouseController> controller;
    std::chrono::steady_clock::time_point created;  // just before the controller was created
};

}  // namespace

TEST_F(StickEndToEnd, TheLeftStickMovesTheRealPointer) {
    setStick(true, 0.5f, 0.5f);
    const StickPosition read = profile->leftThumbstick();
    const Point start = receiver.pointer();

    const auto began = std::chrono::steady_clock::now();
    controller->start();
    processEventsFor(600ms);
    controller->stop();
    const double window = elapsedMs(began);
    const FakeInputOutput::Tally tally = output->tally();

    // Up and to the right, by exactly what was posted.
    const Point expected{start.x + static_cast<int>(tally.dx), start.y + static_cast<int>(tally.dy)};
    EXPECT_EQ(pointerOnceAt(expected), expected);
    EXPECT_GT(tally.dx, 0);
    EXPECT_LT(tally.dy, 0);
    // Each tick steps 15 × the axis, fractions carried: the total is that many steps within a pixel.
    EXPECT_NEAR(static_cast<double>(tally.dx), tally.moves * read.x * 15.0, 1.0);
    EXPECT_NEAR(static_cast<double>(tally.dy), -tally.moves * read.y * 15.0, 1.0);
    // About one step per 16 ms over the window; load can only make ticks fewer.
    std::printf("pointer: %d ticks in %.0f ms, moved (%lld, %lld)\n", tally.moves, window, tally.dx,
                tally.dy);
    EXPECT_LE(tally.moves, window / kTickMs + 2.0);
    EXPECT_GE(tally.moves, 0.3 * window / kTickMs);
}

TEST_F(StickEndToEnd, HoldingL3ClicksOnceAndPressingAgainClicksAgain) {
    // A slight right-stick deflection makes each tick countable (one scroll post per tick).
    setStick(false, 0.0f, 0.2f);
    CapturedStdout out;
    controller->start();
    waitForTicks(3);

    setL3(true);
    waitForTicks(40);
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
    receiver.settle();
    EXPECT_EQ(buttonEvents(receiver, Type::buttonPress, 1), 1u);
    EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, 1), 1u);

    setL3(false);
    waitForTicks(5);
    setL3(true);
    waitForTicks(40);
    controller->stop();
    receiver.settle();
    EXPECT_EQ(buttonEvents(receiver, Type::buttonPress, 1), 2u);
    EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, 1), 2u);
    EXPECT_EQ(leftButtonUps(), 2);
    EXPECT_EQ(out.lines().count(kClicked), 2);
}

// A hold of the left button (a mapping's, through the same record of what is down) and L3 clicks during it:
// the button stays down for the hold, and the hold's release is the one up.
TEST_F(StickEndToEnd, AnL3ClickDuringAHoldOfTheLeftButtonLeavesItHeldUntilTheHoldEnds) {
    setStick(false, 0.0f, 0.2f);
    controller->start();
    waitForTicks(3);
    const HeldOutput::Holder hold = held->newHolder();
    ASSERT_TRUE(held->press(MouseButton::left, hold));
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonPress, 1));

    for (int click = 0; click < 2; ++click) {
        setL3(true);
        waitForTicks(5);
        setL3(false);
        waitForTicks(5);
    }
    drainOutput();
    EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, 1), 0u) << "a click let go of the held button";
    EXPECT_TRUE(receiver.pointerButtonsDown() & 1u) << "the server no longer has the button down";

    ASSERT_EQ(held->release(MouseButton::left, hold), std::optional<bool>(true));
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
    controller->stop();
    drainOutput();
    EXPECT_EQ(buttonEvents(receiver, Type::buttonPress, 1), 1u);
    EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, 1), 1u);
    EXPECT_EQ(receiver.pointerButtonsDown() & 1u, 0u);
    // Down once, up once: nothing posted for a button that was not down.
    EXPECT_EQ(leftButtonUps(), 1);
}

TEST_F(StickEndToEnd, EveryShortL3PressClicksOnceThoughShorterThanATick) {
    // Presses of 5 ms with 5 ms between them: a tick (16 ms) sees only some of them down, or several at once.
    constexpr int kPresses = 20;
    CapturedStdout out;
    controller->start();
    for (int i = 0; i < kPresses; ++i) {
        pad->setButton(GamepadButton::leftThumbstick, true);
        ASSERT_TRUE(waitUntil([&] { return profile->pressCount(GamepadButton::leftThumbstick) == i + 1u; }));
        std::this_thread::sleep_for(5ms);  // how long the press lasts, not a wait for anything
        setL3(false);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, kPresses, 10s))
        << receiver.events(Type::buttonRelease).size() << " clicks";
    processEventsFor(100ms);
    controller->stop();
    receiver.settle();
    EXPECT_EQ(buttonEvents(receiver, Type::buttonPress, 1), static_cast<std::size_t>(kPresses));
    EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, 1), static_cast<std::size_t>(kPresses));
    EXPECT_EQ(leftButtonUps(), kPresses);
    EXPECT_EQ(out.lines().count(kClicked), kPresses);
}

TEST_F(StickEndToEnd, TheRightStickScrollsInItsDirection) {
    struct Case {
        const char* name;
        float x, y;
        unsigned int button;  // X's wheel buttons: 4 up, 5 down, 6 left, 7 right
    };
    const Case cases[] = {
        {"up", 0.0f, 1.0f, 4}, {"down", 0.0f, -1.0f, 5}, {"left", -1.0f, 0.0f, 6}, {"right", 1.0f, 0.0f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStick(false, c.x, c.y);
        drainOutput();
        receiver.clear();
        const FakeInputOutput::Tally before = output->tally();
        const auto began = std::chrono::steady_clock::now();
        controller->start();
        waitForTicks(60);
        controller->stop();
        const double window = elapsedMs(began);
        const FakeInputOutput::Tally after = output->tally();
        const int ticks = after.scrolls - before.scrolls;
        const long long pixels =
            c.y != 0.0f ? after.vertical - before.vertical : after.horizontal - before.horizontal;
        // Full deflection at the default 3 is 3 pixels a tick, the sign the stick's direction.
        EXPECT_EQ(std::llabs(pixels), 3LL * ticks);
        EXPECT_EQ(pixels > 0, c.y > 0.0f || c.x > 0.0f);

        // One wheel click per 15 pixels; the backend may hold a part notch from the case before.
        const long long notches = std::llabs(pixels) / kPixelsPerNotch;
        drainOutput();
        const auto clicks = static_cast<long long>(buttonEvents(receiver, Type::buttonPress, c.button));
        EXPECT_NEAR(clicks, notches, 1);
        EXPECT_EQ(buttonEvents(receiver, Type::buttonRelease, c.button), static_cast<std::size_t>(clicks));
        EXPECT_EQ(receiver.events(Type::buttonPress).size(), static_cast<std::size_t>(clicks))
            << "a wheel click in another direction";
        // About 3 / 15 notches a tick, one tick per 16 ms.
        const double perSecond = clicks * 1000.0 / window;
        std::printf("scroll %s: %lld clicks in %.0f ms (%.1f per second)\n", c.name, clicks, window,
                    perSecond);
        EXPECT_LE(clicks, (window / kTickMs + 2.0) * 3.0 / kPixelsPerNotch + 1.0);
        EXPECT_GE(clicks, 0.3 * (window / kTickMs) * 3.0 / kPixelsPerNotch - 1.0);
    }
}

TEST_F(StickEndToEnd, FullDeflectionAtTheDefaultScrollsOneWheelClickPerSixtyPixels) {
    // 64 ticks, about a second: 192 px, three clicks of an application's 60 px notch (not twelve).
    setStick(false, 0.0f, 1.0f);
    receiver.clear();
    controller->start();
    waitForTicks(64);
    controller->stop();
    const long long pixels = output->tally().vertical;
    ASSERT_GE(pixels, 192);
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, static_cast<std::size_t>(pixels / 60)));
    receiver.settle();
    EXPECT_EQ(static_cast<long long>(buttonEvents(receiver, Type::buttonPress, 4)), pixels / 60);
    EXPECT_EQ(receiver.events(Type::buttonPress).size(), static_cast<std::size_t>(pixels / 60));
}

TEST_F(StickEndToEnd, AReversalScrollsTheOtherWayAfterOneNotchOfTravel) {
    // Half a notch up (no click), then down until one notch of travel down: one click down, where the
    // half notch kept would have swallowed it.
    setStick(false, 0.0f, 1.0f);
    receiver.clear();
    controller->start();
    ASSERT_TRUE(waitUntil([&] { return output->tally().vertical >= 30; }, 10s));
    setStick(false, 0.0f, -1.0f);
    ASSERT_TRUE(waitUntil([&] { return output->tally().down <= -kPixelsPerNotch; }, 10s));
    controller->stop();
    const FakeInputOutput::Tally tally = output->tally();
    const long long up = tally.vertical - tally.down;
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
    receiver.settle();
    EXPECT_EQ(static_cast<long long>(buttonEvents(receiver, Type::buttonPress, 4)), up / kPixelsPerNotch);
    EXPECT_EQ(static_cast<long long>(buttonEvents(receiver, Type::buttonPress, 5)),
              -tally.down / kPixelsPerNotch);
    EXPECT_GE(buttonEvents(receiver, Type::buttonPress, 5), 1u);
}

TEST_F(StickEndToEnd, BackInTheDeadZoneThePartOfANotchIsDropped) {
    // Two pushes of under a notch each, with the stick let go between them: no click, although together
    // they make more than a notch.
    controller->setSensitivity(1.0f);
    setStick(false, 0.0f, 1.0f);
    receiver.clear();
    controller->start();
    ASSERT_TRUE(waitUntil([&] { return output->tally().vertical >= 35; }, 10s));
    setStick(false, 0.0f, 0.0f);
    ASSERT_TRUE(waitUntil([&] { return output->tally().scrollEnds == 1; }, 10s));
    const long long first = output->tally().vertical;
    setStick(false, 0.0f, 1.0f);
    ASSERT_TRUE(waitUntil([&] { return output->tally().vertical >= first + 35; }, 10s));
    controller->stop();
    const long long second = output->tally().vertical - first;
    // A left click marker shows that nothing else is still on its way.
    backend->post(MouseButton::left, Press::down);
    backend->post(MouseButton::left, Press::up);
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
    receiver.settle();
    EXPECT_EQ(static_cast<long long>(buttonEvents(receiver, Type::buttonPress, 4)),
              first / kPixelsPerNotch + second / kPixelsPerNotch)
        << first << " px, then " << second << " px";
    EXPECT_EQ(output->tally().scrollEnds, 1);
}

TEST_F(StickEndToEnd, DetachingTheControllerStopsOutputAndSaysSo) {
    setStick(true, 0.3f, 0.0f);
    setStick(false, 0.0f, 1.0f);
    CapturedStdout out;
    controller->start();
    ASSERT_TRUE(waitUntil([&] { return output->tally().moves >= 10; }));

    pad->detach();
    ASSERT_TRUE(waitUntil([&] { return observer.disconnected && !profile->isConnected(); }));
    processEventsFor(50ms);
    receiver.settle();
    receiver.clear();
    const FakeInputOutput::Tally stopped = output->tally();
    const Point at = receiver.pointer();

    ASSERT_TRUE(waitUntil([&] { return out.lines().count(kNoController) >= 1; }, 5s));
    EXPECT_GT(elapsedMs(created), 2000.0);
    processEventsFor(300ms);
    controller->stop();

    const FakeInputOutput::Tally now = output->tally();
    EXPECT_EQ(now.moves, stopped.moves);
    EXPECT_EQ(now.scrolls, stopped.scrolls);
    EXPECT_EQ(now.clicks, stopped.clicks);
    EXPECT_EQ(receiver.pointer(), at);
    EXPECT_TRUE(receiver.events().empty());
    EXPECT_EQ(out.lines().count(kNoController), 1);
}
