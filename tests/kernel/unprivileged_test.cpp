// A user without write access to /dev/uinput (a desktop without the udev rule): the uinput backend is
// not made, the program's output choice falls to none, its trust query answers no and nothing is
// posted. Run as a user other than root, with /dev/uinput 0600 root.

#include "app/InputOutputChoice.h"
#include "kernel/KernelEventDevice.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/uinput/UinputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>

TEST(UnprivilegedOutput, WithoutWriteAccessToUinputTheChoiceIsNoneAndNothingIsPosted) {
    ASSERT_NE(geteuid(), 0u) << "this test is for a user other than root";
    ASSERT_EQ(access("/dev/uinput", F_OK), 0);
    ASSERT_NE(access("/dev/uinput", W_OK), 0);
    // No X display in the VM either, so XTest cannot stand in.
    unsetenv("DISPLAY");

    testing_support::CapturedStdout captured;
    EXPECT_FALSE(createUinputOutput(QStringLiteral("/dev/uinput")));
    const std::unique_ptr<InputOutput> output = chooseInputOutput();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->name(), QStringLiteral("none"));
    EXPECT_FALSE(output->isTrusted(false));
    EXPECT_FALSE(output->isTrusted(true));
    EXPECT_TRUE(
        captured.lines().contains(QStringLiteral("⚠️  uinput 不可用: /dev/uinput: Permission denied")))
        << captured.text().toStdString();

    FakeKeyValueStore settings;
    LocalizationManager localization(settings);
    KeyboardSimulator keyboard(*output, localization);
    EXPECT_FALSE(keyboard.checkAccessibilityPermission());
    keyboard.pressKey(KeyboardKey::escape);
    keyboard.waitUntilIdle();
    const std::vector<std::string> devices = KernelEventDevice::presentDeviceNames();
    EXPECT_FALSE(devices.empty());
    EXPECT_EQ(std::count(devices.begin(), devices.end(), "Zandrel virtual input"), 0);
}
