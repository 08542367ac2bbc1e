#include "output/StickMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace stick_math;

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(StickMathTest, AnAxisCountsOnlyWhenStrictlyBeyondTheDeadZone) {
    struct Case {
        float axis, deadzone;
        bool deflected;
    };
    const Case cases[] = {
        {0.15f, 0.15f, false}, {-0.15f, 0.15f, false}, {0.0f, 0.05f, false},
        {0.1f, 0.15f, false},  {0.16f, 0.15f, true},   {-0.2f, 0.15f, true},
        {1.0f, 0.5f, true},    {1.0f, 1.0f, false},    {std::nextafter(0.15f, 1.0f), 0.15f, true},
        {kNan, 0.15f, false},  {0.3f, kNan, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDeflected(c.axis, c.deadzone), c.deflected) << c.axis << " against " << c.deadzone;
    }
}

TEST(StickMathTest, PointerStepIsTheRawProductWithYInverted) {
    struct Case {
        StickPosition left;
        float mouseSensitivity;
        double x, y;
    };
    const Case cases[] = {
        // The y value below the dead zone still contributes, and pushing up moves the pointer up.
        {{0.2f, 0.1f}, 15.0f, 3.0, -1.5},   {{1.0f, 1.0f}, 15.0f, 15.0, -15.0},
        {{-1.0f, 0.0f}, 30.0f, -30.0, 0.0}, {{0.0f, -1.0f}, 5.0f, 0.0, 5.0},
        {{0.5f, -0.25f}, 12.0f, 6.0, 3.0},
    };
    for (const Case& c : cases) {
        const Step step = pointerStep(c.left, c.mouseSensitivity);
        EXPECT_NEAR(step.x, c.x, 1e-6) << c.left.x << ", " << c.left.y;
        EXPECT_NEAR(step.y, c.y, 1e-6) << c.left.x << ", " << c.left.y;
    }
    // Single-precision products, widened afterwards.
    const Step step = pointerStep({0.2f, 0.1f}, 15.0f);
    EXPECT_EQ(step.x, static_cast<double>(0.2f * 15.0f));
    EXPECT_EQ(step.y, -static_cast<double>(15.0f * 0.1f));
}

TEST(StickMathTest, ScrollStepFollowsTheStickWithoutInversion) {
    struct Case {
        StickPosition right;
        float sensitivity;
        double horizontal, vertical;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, 3.0f, 0.0, 3.0},   {{0.0f, -1.0f}, 10.0f, 0.0, -10.0}, {{1.0f, 0.0f}, 3.0f, 3.0, 0.0},
        {{-0.5f, 0.0f}, 4.0f, -2.0, 0.0}, {{0.0f, 0.3f}, 3.0f, 0.0, 0.9},
    };
    for (const Case& c : cases) {
        const Step step = scrollStep(c.right, c.sensitivity);
        EXPECT_NEAR(step.x, c.horizontal, 1e-6) << c.right.x << ", " << c.right.y;
        EXPECT_NEAR(step.y, c.vertical, 1e-6) << c.right.x << ", " << c.right.y;
    }
}

TEST(StickMathTest, CarryOverTruncatesTowardZeroAndKeepsTheFraction) {
    struct Case {
        double exact, carry;
        int whole;
        double carried;
    };
    const Case cases[] = {
        {3.0, 0.0, 3, 0.0},
        {0.9, 0.0, 0, 0.9},
        {0.9, 0.9, 1, 0.8},
        {-1.5, 0.0, -1, -0.5},
        {-1.5, -0.5, -2, 0.0},
        {-0.9, 0.5, 0, -0.4},
        {0.25, -0.75, 0, -0.5},
        {0.0, 0.0, 0, 0.0},
        // Not finite: dropped, the kept fraction stays.
        {std::nan(""), 0.5, 0, 0.5},
        {kInf, 0.0, 0, 0.0},
        {-kInf, 0.25, 0, 0.25},
        {0.5, std::nan(""), 0, 0.5},
        // Huge: clamped.
        {1e12, 0.0, static_cast<int>(kMaxStepPixels), 0.0},
        {-1e12, 0.7, -static_cast<int>(kMaxStepPixels), 0.0},
        {kMaxStepPixels - 0.5, 0.9, static_cast<int>(kMaxStepPixels), 0.0},
    };
    for (const Case& c : cases) {
        const Carried result = carryOver(c.exact, c.carry);
        EXPECT_EQ(result.whole, c.whole) << c.exact << " + " << c.carry;
        EXPECT_NEAR(result.carry, c.carried, 1e-9) << c.exact << " + " << c.carry;
    }
}

TEST(StickMathTest, ScrollCarryIsDroppedWhenTheStickReverses) {
    struct Case {
        double exact, carry;
        int whole;
        double carried;
    };
    const Case cases[] = {
        // The same direction: as carryOver.
        {0.9, 0.9, 1, 0.8},
        {-0.9, -0.5, -1, -0.4},
        {0.3, 0.0, 0, 0.3},
        // Against the kept fraction: the fraction goes, the step counts alone.
        {-0.9, 0.9, 0, -0.9},
        {-1.5, 0.75, -1, -0.5},
        {2.25, -0.5, 2, 0.25},
        {0.1, -0.99, 0, 0.1},
        // No step keeps the fraction (the controller ends the scroll in the dead zone itself).
        {0.0, 0.7, 0, 0.7},
        {std::nan(""), -0.5, 0, -0.5},
    };
    for (const Case& c : cases) {
        const Carried result = carryScroll(c.exact, c.carry);
        EXPECT_EQ(result.whole, c.whole) << c.exact << " + " << c.carry;
        EXPECT_NEAR(result.carry, c.carried, 1e-9) << c.exact << " + " << c.carry;
    }
}

TEST(StickMathTest, TheEdgeCasesOfOneTick) {
    // 0.3 × 3 = 0.9 truncates to 0 on the first tick (and the tick still posts it).
    EXPECT_EQ(carryOver(scrollStep({0.0f, 0.3f}, 3.0f).y, 0.0).whole, 0);
    // Full up at 3 gives 3, nothing sideways.
    const Step up = scrollStep({0.0f, 1.0f}, 3.0f);
    EXPECT_EQ(carryOver(up.y, 0.0).whole, 3);
    EXPECT_EQ(carryOver(up.x, 0.0).whole, 0);
    // (0.2, 0.1) at 15: three pixels right, and the 1.5 up posts 1 now and carries the half.
    const Step pointer = pointerStep({0.2f, 0.1f}, 15.0f);
    EXPECT_EQ(carryOver(pointer.x, 0.0).whole, 3);
    const Carried y = carryOver(pointer.y, 0.0);
    EXPECT_EQ(y.whole, -1);
    EXPECT_EQ(carryOver(pointer.y, y.carry).whole, -2);
}

TEST(StickMathTest, OverManyTicksThePostedStepsAddUpToTheExactOnes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    struct Series {
        const char* name;
        std::vector<double> steps;
    };
    std::vector<Series> series = {
        {"slow, 0.3 at 3", {}}, {"slow down, -0.2 at 1", {}}, {"random at 30", {}}, {"alternating", {}}};
    for (int tick = 0; tick < 5000; ++tick) {
        series[0].steps.push_back(scrollStep({0.0f, 0.3f}, 3.0f).y);
        series[1].steps.push_back(scrollStep({0.0f, -0.2f}, 1.0f).y);
        series[2].steps.push_back(pointerStep({axis(random), 0.0f}, 30.0f).x);
        series[3].steps.push_back(tick % 2 ? 0.7 : -0.4);
    }
    for (const Series& s : series) {
        double carry = 0.0;
        double exactSum = 0.0;
        long long postedSum = 0;
        for (double step : s.steps) {
            const Carried result = carryOver(step, carry);
            carry = result.carry;
            postedSum += result.whole;
            exactSum += step;
            ASSERT_LT(std::fabs(carry), 1.0) << s.name;
        }
        // What was posted plus what is still kept is exactly what the stick asked for.
        EXPECT_NEAR(static_cast<double>(postedSum) + carry, exactSum, 1e-6) << s.name;
        EXPECT_LE(std::fabs(static_cast<double>(postedSum) - exactSum), 1.0 + 1e-6) << s.name;
    }
    // Slow movement is not lost: 5000 ticks of 0.9 pixels make about 4500 pixels, not 0.
    double carry = 0.0;
    long long posted = 0;
    for (int tick = 0; tick < 5000; ++tick) {
        const Carried result = carryOver(0.9, carry);
        carry = result.carry;
        posted += result.whole;
    }
    EXPECT_NEAR(posted, 4500, 1);
}

TEST(StickMathTest, NonFiniteAndHugeInputsStayFiniteAndBounded) {
    const float values[] = {kNan, kInf, -kInf, 3.4e38f, -3.4e38f};
    for (float bad : values) {
        const Step steps[] = {pointerStep({bad, bad}, 15.0f), pointerStep({1.0f, -1.0f}, bad),
                              scrollStep({bad, 0.5f}, 3.0f), scrollStep({1.0f, 1.0f}, bad)};
        for (const Step& step : steps) {
            for (double exact : {step.x, step.y}) {
                const Carried result = carryOver(exact, 0.0);
                EXPECT_LE(std::abs(result.whole), static_cast<int>(kMaxStepPixels)) << bad;
                EXPECT_TRUE(std::isfinite(result.carry)) << bad;
                EXPECT_LT(std::fabs(result.carry), 1.0) << bad;
            }
        }
    }
}

TEST(StickMathTest, SettingTextIsTheShortestRoundTripWithAFraction) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {3.0f, "3.0"}, {0.15f, "0.15"}, {15.0f, "15.0"}, {0.05f, "0.05"},  {1.5f, "1.5"}, {10.0f, "10.0"},
        {0.5f, "0.5"}, {-2.0f, "-2.0"}, {0.0f, "0.0"},   {1e10f, "1e+10"}, {kInf, "inf"}, {0.1f, "0.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingText(c.value), c.text);
    }
}

TEST(StickMathTest, AxisTextHasTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{-0.5f, "-0.50"}, {1.0f, "1.00"},   {0.0f, "0.00"},
                          {0.456f, "0.46"}, {-1.0f, "-1.00"}, {0.3f, "0.30"}};
    for (const Case& c : cases) {
        EXPECT_EQ(axisText(c.value), c.text);
    }
}
