#pragma once

#include <algorithm>

// Pixels of scrolling per wheel notch: what applications themselves scroll for one click of a wheel, so
// that the stick's pixels per tick are the pixels that move on screen. Qt scrolls three lines of its
// widget's single step per click (3 x 20 px in its text and scroll areas), GTK 3 and 4 the two-thirds
// power of the visible height (60 px for a 465 px view, 54 to 100 px for views of 400 to 1000 px),
// Chromium on X11 53 px. At the default sensitivity, full deflection is 3 px per 16 ms tick, 187.5 px/s:
// a little over three notches a second. 60 divides 120 (a kernel hi-res notch), so one pixel is exactly
// 2 hi-res units.
inline constexpr int kPixelsPerNotch = 60;
inline constexpr int kHiResUnitsPerNotch = 120;
inline constexpr int kHiResUnitsPerPixel = kHiResUnitsPerNotch / kPixelsPerNotch;
static_assert(kHiResUnitsPerNotch % kPixelsPerNotch == 0);

// Turns pixel scroll amounts on one axis into whole wheel notches, keeping the part of a notch for the
// next call, so slow scrolling still turns the wheel. The part is dropped when the direction reverses
// (the first notch the other way then takes one notch of travel, not up to two) and when the scroll
// ends (a new deflection starts from nothing). One instance per axis; not thread-safe (the backend's
// lock guards it).
class ScrollNotches {
public:
    // One call scrolls at most 20 notches; larger amounts are clamped first, so a huge value can neither
    // overflow nor keep a backend busy posting clicks. The stick's products stay far inside (10 px).
    static constexpr int kMaxPixelsPerCall = 20 * kPixelsPerNotch;
    static constexpr int clampPixels(int pixels) {
        return std::clamp(pixels, -kMaxPixelsPerCall, kMaxPixelsPerCall);
    }

    // Adds `pixels` (clamped) and returns the notches now complete, truncated toward zero. Pixels against
    // the direction of the part kept first drop it.
    int add(int pixels) {
        pixels = clampPixels(pixels);
        if ((pixels < 0 && m_remainder > 0) || (pixels > 0 && m_remainder < 0)) {
            m_remainder = 0;
        }
        const int total = m_remainder + pixels;
        m_remainder = total % kPixelsPerNotch;
        return total / kPixelsPerNotch;
    }

    // The scroll has ended: the part of a notch kept is dropped.
    void end() { m_remainder = 0; }

    // Pixels added but not yet turned into a notch, in (-kPixelsPerNotch, kPixelsPerNotch).
    int remainder() const { return m_remainder; }

private:
    int m_remainder = 0;
};
