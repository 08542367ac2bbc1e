#pragma once

#include <algorithm>

// Pixels of scrolling per wheel notch. The stick posts its scroll product in pixels every 16 ms tick: at
// the default sensitivity, full deflection is 3 px per tick, 187.5 px/s, which at 15 px per notch is 12.5
// notches per second, about half a turn per second of a 24-detent wheel: a brisk turn. The slider's range
// (1 to 10 px per tick) then spans about 4 to 42 notches per second. 15 divides 120 (a kernel hi-res
// notch), so one pixel is exactly 8 hi-res units.
inline constexpr int kPixelsPerNotch = 15;
inline constexpr int kHiResUnitsPerNotch = 120;
inline constexpr int kHiResUnitsPerPixel = kHiResUnitsPerNotch / kPixelsPerNotch;
static_assert(kHiResUnitsPerNotch % kPixelsPerNotch == 0);

// Turns pixel scroll amounts on one axis into whole wheel notches, keeping the remainder (with its sign)
// for the next call, so slow scrolling still turns the wheel and a change of direction first uses up what
// was left over. One instance per axis; not thread-safe (the backend's lock guards it).
class ScrollNotches {
public:
    // One call scrolls at most 20 notches; larger amounts are clamped first, so a huge value can neither
    // overflow nor keep a backend busy posting clicks. The stick's products stay far inside (10 px).
    static constexpr int kMaxPixelsPerCall = 20 * kPixelsPerNotch;
    static constexpr int clampPixels(int pixels) {
        return std::clamp(pixels, -kMaxPixelsPerCall, kMaxPixelsPerCall);
    }

    // Adds `pixels` (clamped; positive and negative directions cancel) and returns the notches now
    // complete, truncated toward zero.
    int add(int pixels) {
        const int total = m_remainder + clampPixels(pixels);
        m_remainder = total % kPixelsPerNotch;
        return total / kPixelsPerNotch;
    }

    // Pixels added but not yet turned into a notch, in (-kPixelsPerNotch, kPixelsPerNotch).
    int remainder() const { return m_remainder; }

private:
    int m_remainder = 0;
};
