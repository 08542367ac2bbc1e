#include "common/EvdevKeyCodes.h"
#include "support/KernelKeyCodes.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <set>
#include <utility>

namespace {

TEST(EvdevKeyCodes, EveryKeyHasItsKernelCode) {
    ASSERT_EQ(std::size(kKernelKeyCodes), kKeyboardKeyCount);
    std::set<KeyboardKey> covered;
    for (const auto& [key, code] : kKernelKeyCodes) {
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
