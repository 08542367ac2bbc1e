// Our uinput output backend against the kernel's real /dev/uinput: what it posts is read back from the
// event device the kernel made for it, as a desktop's input stack reads it.

#include "common/ScrollNotches.h"
#include "kernel/KernelEventDevice.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/uinput/UinputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/KernelKeyCodes.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The uinput backend's device and a reader of it.
class UinputOutputTest : public testing::Test {
protected:
    void SetUp() override {
        m_output = createUinputOutput(QStringLiteral("/dev/uinput"));
        ASSERT_TRUE(m_output) << "createUinputOutput failed on the VM's /dev/uinput";
        m_device = std::make_unique<KernelEventDevice>("Zandrel virtual input");
        ASSERT_TRUE(m_device->isOpen()) << "no event device named \"Zandrel virtual input\" appeared";
    }

    // What `post` sends, read until `frames` SYN_REPORTs have arrived.
    std::vector<KernelInputEvent> readBack(const std::function<void()>& post, std::size_t frames) {
        post();
        return m_device->readUntil([frames](const auto& events) { return countReports(events) >= frames; });
    }

    std::unique_ptr<InputOutput> m_output;
    std::unique_ptr<KernelEventDevice> m_device;
};

}  // namespace

TEST_F(UinputOutputTest, OneEscapeTapIsOneDownAndOneUpHeldAtLeastFiftyMilliseconds) {
    EXPECT_EQ(m_output->name(), QStringLiteral("uinput"));
    EXPECT_TRUE(m_output->isTrusted(false));
    EXPECT_TRUE(m_output->isTrusted(true));
    {
        FakeKeyValueStore settings;
        LocalizationManager localization(settings);
        KeyboardSimulator keyboard(*m_output, localization);
        EXPECT_TRUE(keyboard.checkAccessibilityPermission());
        keyboard.pressKey(KeyboardKey::escape);
        keyboard.waitUntilIdle();
    }
    const std::vector<KernelInputEvent> events =
        m_device->readUntil([](const auto& read) { return countReports(read) >= 2; });
    ASSERT_EQ(withoutTimes(events), (std::vector<KernelEventCode>{
                                        {EV_KEY, KEY_ESC, 1}, kSynReport, {EV_KEY, KEY_ESC, 0}, kSynReport}));
    EXPECT_GE(events[2].time - events[0].time, 50ms);
    std::printf("⏱️  ESC 按住 %lld µs (内核时间戳)\n",
                static_cast<long long>((events[2].time - events[0].time).count()));
    std::fflush(stdout);
    // Nothing follows.
    EXPECT_TRUE(m_device->readFor(300ms).empty());
}

TEST_F(UinputOutputTest, EveryKeyArrivesAsItsLinuxKeyCode) {
    static_assert(std::size(kKernelKeyCodes) == kKeyboardKeyCount);
    for (const auto& [key, code] : kKernelKeyCodes) {
        SCOPED_TRACE(rawValue(key).toStdString());
        const auto events = readBack(
            [&] {
                EXPECT_TRUE(m_output->post(key, Press::down));
                EXPECT_TRUE(m_output->post(key, Press::up));
            },
            2);
        EXPECT_EQ(withoutTimes(events),
                  (std::vector<KernelEventCode>{{EV_KEY, static_cast<std::uint16_t>(code), 1},
                                                kSynReport,
                                                {EV_KEY, static_cast<std::uint16_t>(code), 0},
                                                kSynReport}));
    }
}

TEST_F(UinputOutputTest, PointerMovesClicksAndWheelReadBackAsSent) {
    struct PointerCase {
        const char* name;
        std::function<void(InputOutput&)> post;
        std::vector<KernelEventCode> expected;
    };
    // The kernel passes no zero relative values; a wheel notch is 120 high-resolution units.
    const std::vector<PointerCase> cases = {
        {"move",
         [](InputOutput& out) { EXPECT_TRUE(out.movePointerBy(5, -3)); },
         {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}, kSynReport}},
        {"move left only",
         [](InputOutput& out) { EXPECT_TRUE(out.movePointerBy(-40, 0)); },
         {{EV_REL, REL_X, -40}, kSynReport}},
        {"move down only",
         [](InputOutput& out) { EXPECT_TRUE(out.movePointerBy(0, 1)); },
         {{EV_REL, REL_Y, 1}, kSynReport}},
        {"left button down then up",
         [](InputOutput& out) {
             EXPECT_TRUE(out.post(MouseButton::left, Press::down));
             EXPECT_TRUE(out.post(MouseButton::left, Press::up));
         },
         {{EV_KEY, BTN_LEFT, 1}, kSynReport, {EV_KEY, BTN_LEFT, 0}, kSynReport}},
        {"one notch up",
         [](InputOutput& out) { out.scrollByPixels(kPixelsPerNotch, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}, kSynReport}},
        {"one notch left",
         [](InputOutput& out) { out.scrollByPixels(0, -kPixelsPerNotch); },
         {{EV_REL, REL_HWHEEL_HI_RES, -120}, {EV_REL, REL_HWHEEL, -1}, kSynReport}},
        {"part of a notch down",
         [](InputOutput& out) { out.scrollByPixels(-2, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, -2 * kHiResUnitsPerPixel}, kSynReport}},
        {"the rest of that notch",
         [](InputOutput& out) { out.scrollByPixels(2 - kPixelsPerNotch, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, (2 - kPixelsPerNotch) * kHiResUnitsPerPixel},
          {EV_REL, REL_WHEEL, -1},
          kSynReport}},
        {"both axes",
         [](InputOutput& out) { out.scrollByPixels(2 * kPixelsPerNotch, 3 * kPixelsPerNotch); },
         {{EV_REL, REL_WHEEL_HI_RES, 240},
          {EV_REL, REL_WHEEL, 2},
          {EV_REL, REL_HWHEEL_HI_RES, 360},
          {EV_REL, REL_HWHEEL, 3},
          kSynReport}},
        {"half a notch down",
         [](InputOutput& out) { out.scrollByPixels(-kPixelsPerNotch / 2, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, -60}, kSynReport}},
        // The half notch down is dropped, not paid back first.
        {"then a whole notch up: one notch up",
         [](InputOutput& out) { out.scrollByPixels(kPixelsPerNotch, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}, kSynReport}},
        {"half a notch up, and the scroll ends",
         [](InputOutput& out) {
             out.scrollByPixels(kPixelsPerNotch / 2, 0);
             out.endScroll();
         },
         {{EV_REL, REL_WHEEL_HI_RES, 60}, kSynReport}},
        {"the other half of that notch: no notch",
         [](InputOutput& out) { out.scrollByPixels(kPixelsPerNotch / 2, 0); },
         {{EV_REL, REL_WHEEL_HI_RES, 60}, kSynReport}},
    };
    for (const PointerCase& pointerCase : cases) {
        SCOPED_TRACE(pointerCase.name);
        std::size_t frames = 0;
        for (const KernelEventCode& event : pointerCase.expected) {
            frames += event == kSynReport;
        }
        EXPECT_EQ(withoutTimes(readBack([&] { pointerCase.post(*m_output); }, frames)), pointerCase.expected);
    }
    EXPECT_TRUE(m_device->readFor(200ms).empty());
}

// Holds and chords through the keyboard simulator, read back from the event device: a hold is down until
// it ends, a chord's modifier goes down first and up last, and a mouse button is held like a key.
TEST_F(UinputOutputTest, HoldsAndChordsReadBackInOrder) {
    FakeKeyValueStore settings;
    LocalizationManager localization(settings);
    KeyboardSimulator keyboard(*m_output, localization);
    const KeyboardSimulator::HoldSource hold{nullptr, GamepadButton::buttonB};

    keyboard.beginHold(
        MappingAction{KeyboardKey::b, KeyModifiers().with(KeyModifier::shift), MappingBehavior::hold}, hold);
    const auto down = m_device->readUntil([](const auto& read) { return countReports(read) >= 2; });
    EXPECT_EQ(withoutTimes(down),
              (std::vector<KernelEventCode>{
                  {EV_KEY, KEY_LEFTSHIFT, 1}, kSynReport, {EV_KEY, KEY_B, 1}, kSynReport}));
    // Held: nothing more until the hold ends (the kernel's own repeat is off for uinput devices without
    // EV_REP).
    EXPECT_TRUE(m_device->readFor(300ms).empty());
    keyboard.endHold(hold);
    const auto up = m_device->readUntil([](const auto& read) { return countReports(read) >= 2; });
    EXPECT_EQ(withoutTimes(up), (std::vector<KernelEventCode>{
                                    {EV_KEY, KEY_B, 0}, kSynReport, {EV_KEY, KEY_LEFTSHIFT, 0}, kSynReport}));
    EXPECT_GE(up[0].time - down[2].time, 300ms);

    keyboard.tapAction(MappingAction{MouseButton::middle,
                                     KeyModifiers().with(KeyModifier::ctrl).with(KeyModifier::alt),
                                     MappingBehavior::tap});
    keyboard.waitUntilIdle();
    const auto chord = m_device->readUntil([](const auto& read) { return countReports(read) >= 6; });
    EXPECT_EQ(withoutTimes(chord), (std::vector<KernelEventCode>{{EV_KEY, KEY_LEFTCTRL, 1},
                                                                 kSynReport,
                                                                 {EV_KEY, KEY_LEFTALT, 1},
                                                                 kSynReport,
                                                                 {EV_KEY, BTN_MIDDLE, 1},
                                                                 kSynReport,
                                                                 {EV_KEY, BTN_MIDDLE, 0},
                                                                 kSynReport,
                                                                 {EV_KEY, KEY_LEFTALT, 0},
                                                                 kSynReport,
                                                                 {EV_KEY, KEY_LEFTCTRL, 0},
                                                                 kSynReport}));
    EXPECT_TRUE(m_device->readFor(300ms).empty());
}
