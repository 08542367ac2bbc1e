#include "platform/EvdevKeyCodes.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <set>
#include <utility>

namespace {

// The kernel's names for every key, checked against the table's numbers.
const std::pair<KeyboardKey, int> kKernelCodes[] = {
    {KeyboardKey::space, KEY_SPACE},
    {KeyboardKey::returnKey, KEY_ENTER},
    {KeyboardKey::escape, KEY_ESC},
    {KeyboardKey::deleteKey, KEY_BACKSPACE},
    {KeyboardKey::tab, KEY_TAB},
    {KeyboardKey::upArrow, KEY_UP},
    {KeyboardKey::downArrow, KEY_DOWN},
    {KeyboardKey::leftArrow, KEY_LEFT},
    {KeyboardKey::rightArrow, KEY_RIGHT},
    {KeyboardKey::a, KEY_A},
    {KeyboardKey::b, KEY_B},
    {KeyboardKey::c, KEY_C},
    {KeyboardKey::d, KEY_D},
    {KeyboardKey::e, KEY_E},
    {KeyboardKey::f, KEY_F},
    {KeyboardKey::g, KEY_G},
    {KeyboardKey::h, KEY_H},
    {KeyboardKey::i, KEY_I},
    {KeyboardKey::j, KEY_J},
    {KeyboardKey::k, KEY_K},
    {KeyboardKey::l, KEY_L},
    {KeyboardKey::m, KEY_M},
    {KeyboardKey::n, KEY_N},
    {KeyboardKey::o, KEY_O},
    {KeyboardKey::p, KEY_P},
    {KeyboardKey::q, KEY_Q},
    {KeyboardKey::r, KEY_R},
    {KeyboardKey::s, KEY_S},
    {KeyboardKey::t, KEY_T},
    {KeyboardKey::u, KEY_U},
    {KeyboardKey::v, KEY_V},
    {KeyboardKey::w, KEY_W},
    {KeyboardKey::x, KEY_X},
    {KeyboardKey::y, KEY_Y},
    {KeyboardKey::z, KEY_Z},
    {KeyboardKey::num0, KEY_0},
    {KeyboardKey::num1, KEY_1},
    {KeyboardKey::num2, KEY_2},
    {KeyboardKey::num3, KEY_3},
    {KeyboardKey::num4, KEY_4},
    {KeyboardKey::num5, KEY_5},
    {KeyboardKey::num6, KEY_6},
    {KeyboardKey::num7, KEY_7},
    {KeyboardKey::num8, KEY_8},
    {KeyboardKey::num9, KEY_9},
    {KeyboardKey::f1, KEY_F1},
    {KeyboardKey::f2, KEY_F2},
    {KeyboardKey::f3, KEY_F3},
    {KeyboardKey::f4, KEY_F4},
    {KeyboardKey::f5, KEY_F5},
    {KeyboardKey::f6, KEY_F6},
    {KeyboardKey::f7, KEY_F7},
    {KeyboardKey::f8, KEY_F8},
    {KeyboardKey::f9, KEY_F9},
    {KeyboardKey::f10, KEY_F10},
    {KeyboardKey::f11, KEY_F11},
    {KeyboardKey::f12, KEY_F12},
};

TEST(EvdevKeyCodes, EveryKeyHasItsKernelCode) {
    ASSERT_EQ(std::size(kKernelCodes), kKeyboardKeyCount);
    std::set<KeyboardKey> covered;
    for (const auto& [key, code] : kKernelCodes) {
        EXPECT_EQ(evdevKeyCode(key), code) << rawValue(key).toStdString();
        covered.insert(key);
    }
    EXPECT_EQ(covered.size(), kKeyboardKeyCount);
    EXPECT_EQ(kEvdevLeftButton, BTN_LEFT);
}

TEST(EvdevKeyCodes, NoTwoKeysShareACode) {
    const std::set<std::uint16_t> codes(kEvdevKeyCodes.begin(), kEvdevKeyCodes.end());
    EXPECT_EQ(codes.size(), kKeyboardKeyCount);
}

}  // namespace
