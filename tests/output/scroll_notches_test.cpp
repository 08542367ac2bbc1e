#include "platform/ScrollNotches.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ScrollNotches, PixelsBecomeWholeNotchesAndTheRemainderCarries) {
    constexpr int notch = kPixelsPerNotch;
    struct Step {
        int pixels;
        int notches;
        int remainder;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one notch each way", {{notch, 1, 0}, {-notch, -1, 0}}},
        {"default full deflection: 3 px a tick", {{3, 0, 3}, {3, 0, 6}, {3, 0, 9}, {3, 0, 12}, {3, 1, 0}}},
        {"downwards keeps a negative remainder", {{-4, 0, -4}, {-notch, -1, -4}, {-11, -1, 0}}},
        {"a change of direction first uses up the remainder", {{10, 0, 10}, {-20, 0, -10}, {-5, -1, 0}}},
        {"several notches at once", {{3 * notch + 2, 3, 2}, {notch - 2, 1, 0}}},
        {"nothing changes nothing", {{0, 0, 0}, {7, 0, 7}, {0, 0, 7}}},
        {"clamped to 20 notches", {{1000, 20, 0}, {-1000, -20, 0}, {INT_MAX, 20, 0}, {INT_MIN, -20, 0}}},
        {"a remainder never pushes past the clamp", {{14, 0, 14}, {INT_MAX, 20, 14}}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.what);
        ScrollNotches axis;
        for (const Step& step : scenario.steps) {
            EXPECT_EQ(axis.add(step.pixels), step.notches) << step.pixels;
            EXPECT_EQ(axis.remainder(), step.remainder) << step.pixels;
        }
    }
}

}  // namespace
