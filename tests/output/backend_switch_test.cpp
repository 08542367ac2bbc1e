// The output whose backend is replaced while the program runs: every press reaches exactly one backend,
// and what went down on the old backend goes up there.

#include "model/LocalizationManager.h"
#include "output/HeldOutput.h"
#include "output/KeyboardSimulator.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Kind = FakeInputOutput::Kind;
using P = std::pair<Kind, KeyboardKey>;

// What a backend received, without times.
std::vector<P> keysOf(const FakeInputOutput& backend) {
    std::vector<P> keys;
    for (const auto& event : backend.events()) {
        if (event.kind == Kind::keyDown || event.kind == Kind::keyUp) {
            keys.emplace_back(event.kind, event.key);
        }
    }
    return keys;
}

std::vector<Kind> kindsOf(const FakeInputOutput& backend) {
    std::vector<Kind> seen;
    for (const auto& event : backend.events()) {
        seen.push_back(event.kind);
    }
    return seen;
}

// Two backends the test keeps; the output owns a forwarding fake of each, so the test still reads them
// after the output has let go of the old one.
class BackendSwitchTest : public testing::Test {
protected:
    void switchToNew() { output.switchTo(std::make_unique<FakeInputOutput>(&newBackend)); }

    FakeInputOutput oldBackend;
    FakeInputOutput newBackend;
    HeldOutput output{std::make_unique<FakeInputOutput>(&oldBackend)};
};

}  // namespace

TEST_F(BackendSwitchTest, AKeyDownBeforeTheSwitchGoesUpOnTheOldBackendAndNothingIsPostedTwice) {
    const auto first = output.newHolder();
    const auto second = output.newHolder();
    ASSERT_TRUE(output.press(KeyboardKey::a, first));
    switchToNew();
    EXPECT_TRUE(output.press(KeyboardKey::a, second)) << "held: a second holder posts nothing";
    EXPECT_EQ(output.release(KeyboardKey::a, first), true);
    EXPECT_TRUE(output.press(KeyboardKey::b, first));
    EXPECT_EQ(output.release(KeyboardKey::b, first), true);
    EXPECT_EQ(output.release(KeyboardKey::a, second), true) << "its last holder: up where it went down";

    EXPECT_EQ(keysOf(oldBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::a}, {Kind::keyUp, KeyboardKey::a}}));
    EXPECT_EQ(keysOf(newBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::b}, {Kind::keyUp, KeyboardKey::b}}));
}

TEST_F(BackendSwitchTest, AKeyWhoseDownFailedGoesUpOnTheBackendOfTheMoment) {
    const auto holder = output.newHolder();
    oldBackend.failKeyDowns = true;
    EXPECT_FALSE(output.press(KeyboardKey::a, holder));
    switchToNew();
    EXPECT_EQ(output.release(KeyboardKey::a, holder), true);

    EXPECT_EQ(oldBackend.keyUpsAttempted, 0);
    EXPECT_EQ(keysOf(newBackend), (std::vector<P>{{Kind::keyUp, KeyboardKey::a}}));
}

// A chord or a mouse button held across the switch (a hold) comes up where it went down, also when
// everything is let go of at once.
TEST_F(BackendSwitchTest, AModifierAndAMouseButtonHeldAcrossTheSwitchGoUpOnTheOldBackend) {
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "releaseAll" : "one by one");
        oldBackend.clear();
        newBackend.clear();
        output.switchTo(std::make_unique<FakeInputOutput>(&oldBackend));
        const auto hold = output.newHolder(HeldOutput::Lasting::yes);
        ASSERT_TRUE(output.press(KeyModifier::ctrl, hold));
        ASSERT_TRUE(output.press(MouseButton::right, hold));
        switchToNew();
        if (atOnce) {
            output.releaseAll();
        } else {
            EXPECT_EQ(output.release(MouseButton::right, hold), true);
            EXPECT_EQ(output.release(KeyModifier::ctrl, hold), true);
        }
        const auto click = output.newHolder();
        EXPECT_TRUE(output.press(MouseButton::middle, click));
        EXPECT_EQ(output.release(MouseButton::middle, click), true);

        EXPECT_EQ(kindsOf(oldBackend),
                  (std::vector<Kind>{Kind::modifierDown, Kind::mouseDown, Kind::mouseUp, Kind::modifierUp}));
        EXPECT_EQ(kindsOf(newBackend), (std::vector<Kind>{Kind::mouseDown, Kind::mouseUp}));
        EXPECT_EQ(newBackend.events().front().button, MouseButton::middle);
    }
}

// The hot key follows the modifiers held down: each change of that set is told once, in order, also across
// a switch, and nothing once the watch has gone.
TEST_F(BackendSwitchTest, AModifierWatchHearsEachChangeOfTheModifiersHeldDown) {
    std::vector<std::uint8_t> heard;
    auto watch = std::make_unique<HeldOutput::ModifierWatch>(
        output, [&](KeyModifiers held) { heard.push_back(held.bits()); });
    const auto ctrl = KeyModifiers().with(KeyModifier::ctrl);
    const auto ctrlAlt = ctrl.with(KeyModifier::alt);
    const auto hold = output.newHolder();
    const auto other = output.newHolder();

    ASSERT_TRUE(output.press(KeyModifier::ctrl, hold));
    ASSERT_TRUE(output.press(KeyModifier::ctrl, other)) << "already down: no change";
    ASSERT_TRUE(output.press(KeyboardKey::c, hold));
    ASSERT_TRUE(output.press(KeyModifier::alt, hold));
    switchToNew();
    ASSERT_EQ(output.release(KeyModifier::alt, hold), true);
    ASSERT_EQ(output.release(KeyboardKey::c, hold), true);
    ASSERT_TRUE(output.press(MouseButton::left, hold));
    ASSERT_EQ(output.release(KeyModifier::ctrl, hold), true) << "still down for `other`: no change";
    ASSERT_EQ(output.release(KeyModifier::ctrl, other), true);
    EXPECT_EQ(output.release(KeyModifier::ctrl, other), std::nullopt)
        << "an up of nothing held changes nothing";
    EXPECT_EQ(heard, (std::vector<std::uint8_t>{ctrl.bits(), ctrlAlt.bits(), ctrl.bits(), 0}));

    ASSERT_EQ(output.release(MouseButton::left, hold), true);

    watch.reset();
    ASSERT_TRUE(output.press(KeyModifier::shift, hold));
    ASSERT_EQ(output.release(KeyModifier::shift, hold), true);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(BackendSwitchTest, EveryOtherOperationGoesToTheBackendOfTheMoment) {
    auto xwayland = std::make_unique<FakeInputOutput>(&oldBackend);
    xwayland->reachValue = InputReach::x11WindowsOnly;
    output.switchTo(std::move(xwayland));
    oldBackend.trusted = false;
    EXPECT_EQ(output.reach(), InputReach::x11WindowsOnly);
    EXPECT_FALSE(output.isTrusted(false));
    EXPECT_EQ(output.name(), QStringLiteral("fake"));
    EXPECT_TRUE(output.movePointerBy(1, 2));
    output.scrollByPixels(3, 0);
    switchToNew();
    EXPECT_EQ(output.reach(), InputReach::everyWindow);
    EXPECT_TRUE(output.isTrusted(true));
    EXPECT_TRUE(output.movePointerBy(4, 5));
    output.scrollByPixels(0, -6);
    output.endScroll();

    const FakeInputOutput::Tally before = oldBackend.tally();
    EXPECT_EQ(before.moves, 1);
    EXPECT_EQ(before.dx, 1);
    EXPECT_EQ(before.scrolls, 1);
    EXPECT_EQ(before.scrollEnds, 0);
    const FakeInputOutput::Tally after = newBackend.tally();
    EXPECT_EQ(after.moves, 1);
    EXPECT_EQ(after.dx, 4);
    EXPECT_EQ(after.scrolls, 1);
    EXPECT_EQ(after.horizontal, -6);
    EXPECT_EQ(after.scrollEnds, 1);
    EXPECT_EQ(newBackend.promptingTrustQueries, 1);
}

TEST_F(BackendSwitchTest, ATapInProgressAtTheSwitchFinishesOnTheOldBackend) {
    FakeKeyValueStore settings;
    LocalizationManager localization(settings);
    KeyboardSimulator keyboard(output, localization);
    oldBackend.holdKeyDowns();
    // With nothing ahead, the tap's down is posted on the thread that asks: one of its own, so the test
    // can switch while that down waits.
    std::jthread pressing([&keyboard] { keyboard.pressKey(KeyboardKey::a); });
    ASSERT_TRUE(oldBackend.waitForAKeyDown()) << "the tap's key-down is inside the old backend";
    switchToNew();
    oldBackend.releaseKeyDowns();
    keyboard.pressKey(KeyboardKey::b);
    keyboard.waitUntilIdle();

    EXPECT_EQ(keysOf(oldBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::a}, {Kind::keyUp, KeyboardKey::a}}));
    EXPECT_EQ(keysOf(newBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::b}, {Kind::keyUp, KeyboardKey::b}}));
}

TEST_F(BackendSwitchTest, SwitchesRacePressesOnOtherThreadsWithoutLosingOrDoublingAny) {
    constexpr int kTaps = 2000;
    std::thread tapper([this] {
        for (int i = 0; i < kTaps; ++i) {
            const auto holder = output.newHolder();
            EXPECT_TRUE(output.press(KeyboardKey::c, holder));
            EXPECT_EQ(output.release(KeyboardKey::c, holder), true);
        }
    });
    // Back and forth between the two: each backend gets whole taps only.
    for (int i = 0; i < 200; ++i) {
        output.switchTo(std::make_unique<FakeInputOutput>(i % 2 == 0 ? &newBackend : &oldBackend));
    }
    tapper.join();
    std::size_t downs = 0;
    for (const FakeInputOutput* backend : {&oldBackend, &newBackend}) {
        const auto keys = keysOf(*backend);
        ASSERT_EQ(keys.size() % 2, 0u);
        for (std::size_t i = 0; i < keys.size(); i += 2) {
            ASSERT_EQ(keys[i].first, Kind::keyDown);
            ASSERT_EQ(keys[i + 1].first, Kind::keyUp);
        }
        downs += keys.size() / 2;
    }
    EXPECT_EQ(downs, static_cast<std::size_t>(kTaps));
}
