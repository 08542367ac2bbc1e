#include "output/HeldOutput.h"
#include "output/JoystickMouseController.h"
#include "support/FakeControllers.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

// A measurement, not a check: how regular the 16 ms tick is on this machine. Every tick with the left
// stick deflected posts one move, stamped when it is posted.
TEST(TickPeriod, PrintsTheMedianAndP99IntervalOverTenSeconds) {
    FakeInputOutput io;
    auto gamepad = std::make_shared<FakeGamepadProfile>();
    gamepad->setLeftThumbstick({1.0f, 0.0f});
    HeldOutput held(io);
    JoystickMouseController controller(io, held);
    controller.setup(gamepad);
    {
        testing_support::CapturedStdout quiet;
        controller.start();
        testing_support::processEventsFor(10s);
        controller.stop();
    }
    const auto events = io.events();
    ASSERT_GE(events.size(), 2u);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < events.size(); ++i) {
        intervals.push_back(
            std::chrono::duration<double, std::milli>(events[i].at - events[i - 1].at).count());
    }
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&](double q) { return intervals[static_cast<std::size_t>(q * (intervals.size() - 1))]; };
    std::printf("tick period over 10 s: %zu ticks, median %.3f ms, p99 %.3f ms, min %.3f ms, max %.3f ms\n",
                events.size(), at(0.5), at(0.99), intervals.front(), intervals.back());
    std::fflush(stdout);
}
