#include "common/ScrollNotches.h"
#include "platform/x11/XTestOutput.h"
#include "support/XKeyReceiver.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <thread>

namespace {

using Type = XKeyReceiver::Type;

using Point = XKeyReceiver::Point;

// The output's connection only flushes, so the server may handle its motion a moment after this
// connection asks: read until the pointer settles on `expected` or a generous time passes.
Point pointerOnceAt(XKeyReceiver& receiver, Point expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Point location = receiver.pointer();
    while (!(location == expected) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        location = receiver.pointer();
    }
    return location;
}

class XTestPointer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_NE(output, nullptr) << "no X display with XTEST";
        receiver.warpPointer({500, 400});
        receiver.settle();
        receiver.clear();
    }

    XKeyReceiver receiver;
    std::unique_ptr<InputOutput> output = createXTestOutput();
};

TEST_F(XTestPointer, MovesAreRelativeToWhereThePointerIs) {
    struct Step {
        int dx;
        int dy;
        Point expected;
    };
    const Step steps[] = {{3, -2, {503, 398}}, {0, 0, {503, 398}}, {-103, 2, {400, 400}}, {1, 1, {401, 401}}};
    for (const Step& step : steps) {
        ASSERT_TRUE(output->movePointerBy(step.dx, step.dy));
        EXPECT_EQ(pointerOnceAt(receiver, step.expected), step.expected) << step.dx << "," << step.dy;
    }
    // The receiving client sees the last position too.
    EXPECT_TRUE(receiver.waitUntil([](const auto& events) {
        return !events.empty() && events.back().type == Type::motion &&
               Point{events.back().x, events.back().y} == Point{401, 401};
    }));
}

TEST_F(XTestPointer, TheScreenEdgeStopsThePointer) {
    const Point size = receiver.screenSize();
    struct Case {
        int dx;
        int dy;
        Point expected;
    };
    const Case cases[] = {
        {-10000, 0, {0, 400}},
        {0, -10000, {0, 0}},
        {100000, 100000, {size.x - 1, size.y - 1}},
        {2'000'000'000, 2'000'000'000, {size.x - 1, size.y - 1}},  // no overflow on the way
        {-2'000'000'000, 0, {0, size.y - 1}},
    };
    for (const Case& edge : cases) {
        ASSERT_TRUE(output->movePointerBy(edge.dx, edge.dy));
        EXPECT_EQ(pointerOnceAt(receiver, edge.expected), edge.expected) << edge.dx << "," << edge.dy;
    }
}

TEST_F(XTestPointer, TheLeftButtonIsButtonOneDownThenUpWhereThePointerIs) {
    ASSERT_TRUE(output->post(MouseButton::left, Press::down));
    ASSERT_TRUE(output->post(MouseButton::left, Press::up));
    ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
    const auto presses = receiver.events(Type::buttonPress);
    const auto releases = receiver.events(Type::buttonRelease);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(presses[0].button, 1u);
    EXPECT_EQ(releases[0].button, 1u);
    EXPECT_EQ(Point(presses[0].x, presses[0].y), Point(500, 400));
}

TEST_F(XTestPointer, ScrollingClicksOneWheelButtonPerWholeNotch) {
    struct Case {
        int vertical;
        int horizontal;
        std::vector<unsigned int> buttons;  // the clicks this call completes
    };
    constexpr int notch = kPixelsPerNotch;
    constexpr int kEnd = INT_MIN;  // ends the scroll instead of scrolling
    const Case cases[] = {
        {notch, 0, {4}},                 // up
        {-notch, 0, {5}},                // down
        {0, notch, {7}},                 // right
        {0, -notch, {6}},                // left
        {2 * notch, -notch, {4, 4, 6}},  // vertical first, then horizontal
        {notch - 1, 0, {}},              // short of a notch: kept
        {1, 0, {4}},                     // ... and completed by the next pixel
        {notch / 3, notch / 3, {}},      // slow scrolling accumulates
        {notch / 3, notch / 3, {}},
        {notch / 3, notch / 3, {4, 7}},  // one notch on each axis
        {-(notch - 1), 0, {}},
        {-1, 0, {5}},
        // A reversal drops the part kept: a whole notch of travel the other way clicks once.
        {notch - 1, 0, {}},
        {-notch, 0, {5}},
        {1 - notch, 0, {}},
        {notch, 0, {4}},
        // So does the end of a scroll: the part kept before it never completes a notch.
        {notch - 1, 0, {}},
        {kEnd, 0, {}},
        {1, 0, {}},
        {notch - 1, 0, {4}},
        {0, 0, {}},
    };
    for (const Case& scroll : cases) {
        receiver.clear();
        if (scroll.vertical == kEnd) {
            output->endScroll();
        } else {
            output->scrollByPixels(scroll.vertical, scroll.horizontal);
        }
        if (!scroll.buttons.empty()) {
            ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, scroll.buttons.size()));
        }
        // A marker click of the left button shows that nothing else is still on its way.
        output->post(MouseButton::left, Press::down);
        output->post(MouseButton::left, Press::up);
        ASSERT_TRUE(receiver.waitForEvents(Type::buttonRelease, scroll.buttons.size() + 1));
        std::vector<unsigned int> pressed;
        for (const auto& event : receiver.events(Type::buttonPress)) {
            pressed.push_back(event.button);
        }
        ASSERT_FALSE(pressed.empty());
        EXPECT_EQ(pressed.back(), 1u);
        pressed.pop_back();
        EXPECT_EQ(pressed, scroll.buttons) << scroll.vertical << "," << scroll.horizontal;
        EXPECT_EQ(receiver.events(Type::buttonRelease).size(), pressed.size() + 1);
    }
}

}  // namespace
