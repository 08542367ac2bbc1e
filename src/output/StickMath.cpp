#include "output/StickMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stick_math {

bool isDeflected(float axis, float deadzone) {
    return std::fabs(axis) > deadzone;
}

Step pointerStep(StickPosition left, float mouseSensitivity) {
    const float dx = left.x * mouseSensitivity;
    const float dy = mouseSensitivity * left.y;
    return {static_cast<double>(dx), -static_cast<double>(dy)};
}

Step scrollStep(StickPosition right, float sensitivity) {
    const float vertical = right.y * sensitivity;
    const float horizontal = right.x * sensitivity;
    return {static_cast<double>(horizontal), static_cast<double>(vertical)};
}

Carried carryOver(double exact, double carry) {
    if (!std::isfinite(exact)) {
        exact = 0.0;
    }
    if (!std::isfinite(carry)) {
        carry = 0.0;
    }
    const double total = std::clamp(exact + carry, -kMaxStepPixels, kMaxStepPixels);
    const double whole = std::trunc(total);
    return {static_cast<int>(whole), total - whole};
}

Carried carryScroll(double exact, double carry) {
    const bool reverses = (exact < 0.0 && carry > 0.0) || (exact > 0.0 && carry < 0.0);
    return carryOver(exact, reverses ? 0.0 : carry);
}

std::string settingText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // "inf", "nan" and exponent forms stand as they are; a plain integer gains ".0".
    if (text.find_first_of(".ein") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string axisText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

}  // namespace stick_math
