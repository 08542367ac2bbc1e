#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/x11/XTestOutput.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/XKeyReceiver.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Type = XKeyReceiver::Type;

// What each key types on the server's default US layout (unshifted).
const std::pair<KeyboardKey, unsigned long> kExpectedKeysyms[] = {
    {KeyboardKey::space, XK_space},
    {KeyboardKey::returnKey, XK_Return},
    {KeyboardKey::escape, XK_Escape},
    {KeyboardKey::deleteKey, XK_BackSpace},
    {KeyboardKey::tab, XK_Tab},
    {KeyboardKey::upArrow, XK_Up},
    {KeyboardKey::downArrow, XK_Down},
    {KeyboardKey::leftArrow, XK_Left},
    {KeyboardKey::rightArrow, XK_Right},
    {KeyboardKey::a, XK_a},
    {KeyboardKey::b, XK_b},
    {KeyboardKey::c, XK_c},
    {KeyboardKey::d, XK_d},
    {KeyboardKey::e, XK_e},
    {KeyboardKey::f, XK_f},
    {KeyboardKey::g, XK_g},
    {KeyboardKey::h, XK_h},
    {KeyboardKey::i, XK_i},
    {KeyboardKey::j, XK_j},
    {KeyboardKey::k, XK_k},
    {KeyboardKey::l, XK_l},
    {KeyboardKey::m, XK_m},
    {KeyboardKey::n, XK_n},
    {KeyboardKey::o, XK_o},
    {KeyboardKey::p, XK_p},
    {KeyboardKey::q, XK_q},
    {KeyboardKey::r, XK_r},
    {KeyboardKey::s, XK_s},
    {KeyboardKey::t, XK_t},
    {KeyboardKey::u, XK_u},
    {KeyboardKey::v, XK_v},
    {KeyboardKey::w, XK_w},
    {KeyboardKey::x, XK_x},
    {KeyboardKey::y, XK_y},
    {KeyboardKey::z, XK_z},
    {KeyboardKey::num0, XK_0},
    {KeyboardKey::num1, XK_1},
    {KeyboardKey::num2, XK_2},
    {KeyboardKey::num3, XK_3},
    {KeyboardKey::num4, XK_4},
    {KeyboardKey::num5, XK_5},
    {KeyboardKey::num6, XK_6},
    {KeyboardKey::num7, XK_7},
    {KeyboardKey::num8, XK_8},
    {KeyboardKey::num9, XK_9},
    {KeyboardKey::f1, XK_F1},
    {KeyboardKey::f2, XK_F2},
    {KeyboardKey::f3, XK_F3},
    {KeyboardKey::f4, XK_F4},
    {KeyboardKey::f5, XK_F5},
    {KeyboardKey::f6, XK_F6},
    {KeyboardKey::f7, XK_F7},
    {KeyboardKey::f8, XK_F8},
    {KeyboardKey::f9, XK_F9},
    {KeyboardKey::f10, XK_F10},
    {KeyboardKey::f11, XK_F11},
    {KeyboardKey::f12, XK_F12},
};
static_assert(std::size(kExpectedKeysyms) == kKeyboardKeyCount);

class XTestKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_NE(output, nullptr) << "no X display with XTEST";
        receiver.settle();
        receiver.clear();
    }

    XKeyReceiver receiver;
    std::unique_ptr<InputOutput> output = createXTestOutput();
};

TEST_F(XTestKeys, IsTrustedAndNamedWhileTheConnectionIsOpen) {
    EXPECT_TRUE(output->isTrusted(false));
    EXPECT_TRUE(output->isTrusted(true));
    EXPECT_EQ(output->name(), "XTest");
}

TEST_F(XTestKeys, EveryKeyArrivesAsItsKeysymDownThenUp) {
    for (const auto& [key, keysym] : kExpectedKeysyms) {
        ASSERT_TRUE(output->post(key, Press::down));
        ASSERT_TRUE(output->post(key, Press::up));
    }
    ASSERT_TRUE(receiver.waitForEvents(2 * kKeyboardKeyCount));
    const auto events = receiver.events();
    ASSERT_EQ(events.size(), 2 * kKeyboardKeyCount);
    for (std::size_t i = 0; i < kKeyboardKeyCount; ++i) {
        const auto& [key, keysym] = kExpectedKeysyms[i];
        SCOPED_TRACE(rawValue(key).toStdString());
        EXPECT_EQ(events[2 * i].type, Type::keyPress);
        EXPECT_EQ(events[2 * i].keysym, keysym);
        EXPECT_EQ(events[2 * i + 1].type, Type::keyRelease);
        EXPECT_EQ(events[2 * i + 1].keysym, keysym);
    }
}

TEST_F(XTestKeys, AKeyIsReleasedWhenItIsLetGo) {
    output->post(KeyboardKey::escape, Press::down);
    std::this_thread::sleep_for(50ms);
    output->post(KeyboardKey::escape, Press::up);
    ASSERT_TRUE(receiver.waitForEvents(2));
    const auto events = receiver.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::keyPress);
    EXPECT_EQ(events[1].type, Type::keyRelease);
    EXPECT_EQ(events[0].keysym, XK_Escape);
    EXPECT_EQ(events[1].keysym, XK_Escape);
}

TEST_F(XTestKeys, KeysFromTwoThreadsAllArrive) {
    auto typeMany = [this](KeyboardKey key) {
        for (int i = 0; i < 50; ++i) {
            output->post(key, Press::down);
            output->post(key, Press::up);
        }
    };
    std::thread first(typeMany, KeyboardKey::a);
    std::thread second(typeMany, KeyboardKey::b);
    first.join();
    second.join();
    ASSERT_TRUE(receiver.waitForEvents(200));
    EXPECT_EQ(receiver.events(Type::keyPress).size(), 100u);
    EXPECT_EQ(receiver.events(Type::keyRelease).size(), 100u);
}

TEST_F(XTestKeys, SimulatedTapsArriveOneAtATimeHeldAtLeast50Ms) {
    FakeKeyValueStore settings;
    LocalizationManager localization(settings);
    FakeInputOutput recorded(output.get());  // when the simulator posted each event
    {
        KeyboardSimulator simulator(recorded, localization);
        simulator.pressKey(KeyboardKey::space);
        simulator.pressKey(KeyboardKey::returnKey);
        simulator.pressKey(KeyboardKey::num7);
        simulator.waitUntilIdle();
    }
    ASSERT_TRUE(receiver.waitForEvents(6));
    const auto events = receiver.events();
    ASSERT_EQ(events.size(), 6u);
    const unsigned long keysyms[] = {XK_space, XK_Return, XK_7};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& press = events[2 * i];
        const auto& release = events[2 * i + 1];
        EXPECT_EQ(press.type, Type::keyPress);
        EXPECT_EQ(release.type, Type::keyRelease);
        EXPECT_EQ(press.keysym, keysyms[i]);
        EXPECT_EQ(release.keysym, keysyms[i]);
    }
    // The hold, where the program makes it: the server's clock also counts how late it ran.
    const auto posted = recorded.events();
    ASSERT_EQ(posted.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(posted[2 * i + 1].at - posted[2 * i].at, 50ms) << "tap " << i;
    }
}

}  // namespace
