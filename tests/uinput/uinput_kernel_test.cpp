// The uinput output on a real kernel: built into the kernel VM's test program (tests/kernel), where
// /dev/uinput and evdev exist. The device is read back the way a desktop's input stack reads it.
#include "kernel/KernelEventDevice.h"
#include "platform/ScrollNotches.h"
#include "platform/uinput/UinputOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <algorithm>
#include <thread>

namespace {

const std::string kDeviceName = "Zandrel virtual input";

struct Seen {
    int type;
    int code;
    int value;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& event, std::ostream* out) {
    *out << "{" << event.type << ", " << event.code << ", " << event.value << "}";
}

constexpr Seen kReport{EV_SYN, SYN_REPORT, 0};

std::vector<Seen> readFrames(KernelEventDevice& device, std::size_t reports) {
    const auto events = device.readUntil([reports](const std::vector<KernelInputEvent>& read) {
        return static_cast<std::size_t>(
                   std::count_if(read.begin(), read.end(), [](const KernelInputEvent& event) {
                       return event.type == EV_SYN && event.code == SYN_REPORT;
                   })) >= reports;
    });
    std::vector<Seen> seen;
    for (const auto& event : events) {
        seen.push_back({event.type, event.code, event.value});
    }
    return seen;
}

bool devicePresent() {
    const auto names = KernelEventDevice::presentDeviceNames();
    return std::find(names.begin(), names.end(), kDeviceName) != names.end();
}

TEST(UinputKernel, TheVirtualDeviceCarriesKeysMovesClicksAndWheels) {
    auto output = createUinputOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isTrusted(true));
    KernelEventDevice device(kDeviceName);
    ASSERT_TRUE(device.isOpen()) << "no event device named " << kDeviceName;

    ASSERT_TRUE(output->keyDown(KeyboardKey::a));
    ASSERT_TRUE(output->keyUp(KeyboardKey::a));
    EXPECT_EQ(readFrames(device, 2),
              (std::vector<Seen>{{EV_KEY, KEY_A, 1}, kReport, {EV_KEY, KEY_A, 0}, kReport}));

    ASSERT_TRUE(output->movePointerBy(3, -2));
    EXPECT_EQ(readFrames(device, 1), (std::vector<Seen>{{EV_REL, REL_X, 3}, {EV_REL, REL_Y, -2}, kReport}));

    ASSERT_TRUE(output->leftClick());
    EXPECT_EQ(readFrames(device, 2),
              (std::vector<Seen>{{EV_KEY, BTN_LEFT, 1}, kReport, {EV_KEY, BTN_LEFT, 0}, kReport}));

    output->scrollByPixels(kPixelsPerNotch, -kPixelsPerNotch);
    EXPECT_EQ(readFrames(device, 1), (std::vector<Seen>{{EV_REL, REL_WHEEL_HI_RES, 120},
                                                        {EV_REL, REL_WHEEL, 1},
                                                        {EV_REL, REL_HWHEEL_HI_RES, -120},
                                                        {EV_REL, REL_HWHEEL, -1},
                                                        kReport}));
}

TEST(UinputKernel, TheDeviceIsGoneWhenTheOutputIs) {
    auto output = createUinputOutput();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(testing_support::waitUntil(devicePresent));
    output.reset();
    EXPECT_TRUE(testing_support::waitUntil([] { return !devicePresent(); }));
}

TEST(UnprivilegedUinput, WithoutAccessThereIsNoDeviceAndALineSaysWhy) {
    testing_support::CapturedStdout captured;
    EXPECT_EQ(createUinputOutput(), nullptr);
    EXPECT_EQ(captured.lines(),
              QStringList{QStringLiteral("⚠️  uinput 不可用: /dev/uinput: Permission denied")});
    EXPECT_FALSE(devicePresent());
}

}  // namespace
