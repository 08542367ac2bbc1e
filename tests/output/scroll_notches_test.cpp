#include "common/ScrollNotches.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ScrollNotches, ANotchIsWhatApplicationsScrollForOneWheelClick) {
    // Qt: three lines of a 20 px single step; GTK: the two-thirds power of a 465 px view; Chromium: 53.
    EXPECT_GE(kPixelsPerNotch, 50);
    EXPECT_LE(kPixelsPerNotch, 60);
    // The hi-res wheel stays exact: every pixel is a whole number of 1/120 notches.
    EXPECT_EQ(kHiResUnitsPerNotch % kPixelsPerNotch, 0);
    // At the default sensitivity (3 px a 16 ms tick at full deflection) about three notches a second.
    const double notchesPerSecond = 3.0 * 1000.0 / 16.0 / kPixelsPerNotch;
    EXPECT_GT(notchesPerSecond, 3.0);
    EXPECT_LT(notchesPerSecond, 3.8);
}

TEST(ScrollNotches, PixelsBecomeWholeNotchesAndAPartNotchIsKeptOnlyWhileTheScrollGoesOn) {
    constexpr int notch = kPixelsPerNotch;
    constexpr int kEnd = INT_MIN + 1;  // a step that ends the scroll instead of adding pixels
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
        {"default full deflection: 3 px a tick, a notch every 20 ticks",
         {{3, 0, 3}, {3, 0, 6}, {notch - 9, 0, notch - 3}, {3, 1, 0}, {3, 0, 3}}},
        {"downwards keeps a negative part", {{-4, 0, -4}, {-notch, -1, -4}, {-(notch - 4), -1, 0}}},
        // Going on the other way first dropped the part kept: one notch of travel, not almost two.
        {"a reversal drops the part kept", {{notch - 1, 0, notch - 1}, {-1, 0, -1}, {1 - notch, -1, 0}}},
        {"a reversal down then up", {{-10, 0, -10}, {20, 0, 20}, {notch - 20, 1, 0}}},
        {"a reversal past a whole notch", {{notch / 2, 0, notch / 2}, {-notch - 5, -1, -5}}},
        {"the end of a scroll drops the part kept", {{notch - 1, 0, notch - 1}, {kEnd, 0, 0}, {1, 0, 1}}},
        {"an end with nothing kept", {{kEnd, 0, 0}, {-3, 0, -3}, {kEnd, 0, 0}}},
        {"several notches at once", {{3 * notch + 2, 3, 2}, {notch - 2, 1, 0}}},
        {"nothing changes nothing", {{0, 0, 0}, {7, 0, 7}, {0, 0, 7}}},
        {"clamped to 20 notches", {{100000, 20, 0}, {-100000, -20, 0}, {INT_MAX, 20, 0}, {INT_MIN, -20, 0}}},
        {"a part kept never pushes past the clamp", {{notch - 1, 0, notch - 1}, {INT_MAX, 20, notch - 1}}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.what);
        ScrollNotches axis;
        for (const Step& step : scenario.steps) {
            if (step.pixels == kEnd) {
                axis.end();
            } else {
                EXPECT_EQ(axis.add(step.pixels), step.notches) << step.pixels;
            }
            EXPECT_EQ(axis.remainder(), step.remainder) << step.pixels;
        }
    }
}

}  // namespace
