#pragma once

#include "interfaces/ControllerServices.h"

#include <string>

// The pure arithmetic of stick control, kept apart from the timer and the posting so that each rule can be
// checked by a table. Any thread.
namespace stick_math {

// No single step, pointer or scroll, moves more than this many pixels in one tick. The sliders keep
// products within 30 pixels; the bound only keeps absurd settings (or a broken axis value) from sending
// the pointer off by billions or flooding the scroll wheel.
inline constexpr double kMaxStepPixels = 4096.0;

// An axis counts only when its magnitude is strictly greater than the dead zone.
bool isDeflected(float axis, float deadzone);

// A step in screen pixels: x to the right, y downwards.
struct Step {
    double x = 0.0;
    double y = 0.0;
};

// The pointer's travel for one tick: each axis times the multiplier, in single precision, then widened.
// Stick y grows upwards and screen y downwards, so y is inverted. No curve, no dead-zone subtraction.
Step pointerStep(StickPosition left, float mouseSensitivity);

// The scroll for one tick: x = horizontal (> 0 right), y = vertical (> 0 up). Not inverted.
Step scrollStep(StickPosition right, float sensitivity);

// The whole pixels to post now and the fraction kept for the next tick.
struct Carried {
    int whole = 0;
    double carry = 0.0;
};

// Adds the kept fraction to the exact step and splits the sum, truncating toward zero. A step that is not
// finite counts as no step; a huge one is clamped to kMaxStepPixels. The carry stays within (-1, 1).
Carried carryOver(double exact, double carry);

// The same for scrolling, except that a step against the kept fraction drops it first: a reversal
// scrolls the other way at once.
Carried carryScroll(double exact, double carry);

// A setting as the start-up line shows it: the shortest text that reads back as the same float, always
// with a fractional part ("3.0", "0.15").
std::string settingText(float value);

// A stick axis as the stick-value line shows it: two decimals, locale independent ("-0.50").
std::string axisText(float value);

}  // namespace stick_math
