// The output whose backend is replaced while the program runs: every operation reaches exactly one
// backend, and what went down on the old backend goes up there.

#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "output/SwitchableInputOutput.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Kind = FakeInputOutput::Kind;

// What a backend received, without times.
std::vector<std::pair<Kind, KeyboardKey>> keysOf(const FakeInputOutput& backend) {
    std::vector<std::pair<Kind, KeyboardKey>> keys;
    for (const auto& event : backend.events()) {
        if (event.kind == Kind::keyDown || event.kind == Kind::keyUp) {
            keys.emplace_back(event.kind, event.key);
        }
    }
    return keys;
}

// Two backends the test keeps; the switchable output owns a forwarding fake of each, so the test still
// reads them after the output has let go of the old one.
class SwitchableOutputTest : public testing::Test {
protected:
    void switchToNew() { output.switchTo(std::make_unique<FakeInputOutput>(&newBackend)); }

    FakeInputOutput oldBackend;
    FakeInputOutput newBackend;
    SwitchableInputOutput output{std::make_unique<FakeInputOutput>(&oldBackend)};
};

}  // namespace

TEST_F(SwitchableOutputTest, AKeyDownBeforeTheSwitchGoesUpOnTheOldBackendAndNothingIsPostedTwice) {
    ASSERT_TRUE(output.keyDown(KeyboardKey::a));
    switchToNew();
    EXPECT_TRUE(output.keyDown(KeyboardKey::a)) << "held: its repeat stays where it went down";
    EXPECT_TRUE(output.keyUp(KeyboardKey::a));
    EXPECT_TRUE(output.keyDown(KeyboardKey::b));
    EXPECT_TRUE(output.keyUp(KeyboardKey::b));
    EXPECT_TRUE(output.keyUp(KeyboardKey::a)) << "no longer held: an up goes to the backend of the moment";

    using P = std::pair<Kind, KeyboardKey>;
    EXPECT_EQ(keysOf(oldBackend), (std::vector<P>{{Kind::keyDown, KeyboardKey::a},
                                                  {Kind::keyDown, KeyboardKey::a},
                                                  {Kind::keyUp, KeyboardKey::a}}));
    EXPECT_EQ(keysOf(newBackend), (std::vector<P>{{Kind::keyDown, KeyboardKey::b},
                                                  {Kind::keyUp, KeyboardKey::b},
                                                  {Kind::keyUp, KeyboardKey::a}}));
}

// A chord or a mouse button held across the switch (a hold) comes up where it went down.
TEST_F(SwitchableOutputTest, AModifierAndAMouseButtonHeldAcrossTheSwitchGoUpOnTheOldBackend) {
    ASSERT_TRUE(output.modifierDown(KeyModifier::ctrl));
    ASSERT_TRUE(output.mouseButtonDown(MouseButton::right));
    switchToNew();
    EXPECT_TRUE(output.mouseButtonUp(MouseButton::right));
    EXPECT_TRUE(output.modifierUp(KeyModifier::ctrl));
    EXPECT_TRUE(output.mouseButtonDown(MouseButton::middle));
    EXPECT_TRUE(output.mouseButtonUp(MouseButton::middle));

    const auto kinds = [](const FakeInputOutput& backend) {
        std::vector<Kind> seen;
        for (const auto& event : backend.events()) {
            seen.push_back(event.kind);
        }
        return seen;
    };
    EXPECT_EQ(kinds(oldBackend),
              (std::vector<Kind>{Kind::modifierDown, Kind::mouseDown, Kind::mouseUp, Kind::modifierUp}));
    EXPECT_EQ(kinds(newBackend), (std::vector<Kind>{Kind::mouseDown, Kind::mouseUp}));
    EXPECT_EQ(newBackend.events().front().button, MouseButton::middle);
}

// The hot key follows the modifiers held down: each change of that set is told once, in order, also across
// a switch, and nothing once the watch has gone.
TEST_F(SwitchableOutputTest, AModifierWatchHearsEachChangeOfTheModifiersHeldDown) {
    std::vector<std::uint8_t> heard;
    auto watch = std::make_unique<SwitchableInputOutput::ModifierWatch>(
        output, [&](KeyModifiers held) { heard.push_back(held.bits()); });
    const auto ctrl = KeyModifiers().with(KeyModifier::ctrl);
    const auto ctrlAlt = ctrl.with(KeyModifier::alt);

    ASSERT_TRUE(output.modifierDown(KeyModifier::ctrl));
    ASSERT_TRUE(output.keyDown(KeyboardKey::c));
    ASSERT_TRUE(output.modifierDown(KeyModifier::alt));
    switchToNew();
    ASSERT_TRUE(output.modifierUp(KeyModifier::alt));
    ASSERT_TRUE(output.keyUp(KeyboardKey::c));
    ASSERT_TRUE(output.mouseButtonDown(MouseButton::left));
    ASSERT_TRUE(output.modifierUp(KeyModifier::ctrl));
    EXPECT_TRUE(output.modifierUp(KeyModifier::ctrl)) << "an up of nothing held changes nothing";
    EXPECT_EQ(heard, (std::vector<std::uint8_t>{ctrl.bits(), ctrlAlt.bits(), ctrl.bits(), 0}));

    watch.reset();
    ASSERT_TRUE(output.modifierDown(KeyModifier::shift));
    ASSERT_TRUE(output.modifierUp(KeyModifier::shift));
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(SwitchableOutputTest, EveryOtherOperationGoesToTheBackendOfTheMoment) {
    auto xwayland = std::make_unique<FakeInputOutput>(&oldBackend);
    xwayland->reachValue = InputReach::x11WindowsOnly;
    output.switchTo(std::move(xwayland));
    oldBackend.trusted = false;
    EXPECT_EQ(output.reach(), InputReach::x11WindowsOnly);
    EXPECT_FALSE(output.isTrusted(false));
    EXPECT_TRUE(output.movePointerBy(1, 2));
    output.scrollByPixels(3, 0);
    switchToNew();
    EXPECT_EQ(output.reach(), InputReach::everyWindow);
    EXPECT_TRUE(output.isTrusted(true));
    EXPECT_TRUE(output.movePointerBy(4, 5));
    EXPECT_TRUE(output.leftClick());
    output.scrollByPixels(0, -6);
    output.endScroll();

    const FakeInputOutput::Tally before = oldBackend.tally();
    EXPECT_EQ(before.moves, 1);
    EXPECT_EQ(before.dx, 1);
    EXPECT_EQ(before.scrolls, 1);
    EXPECT_EQ(before.clicks + before.scrollEnds, 0);
    const FakeInputOutput::Tally after = newBackend.tally();
    EXPECT_EQ(after.moves, 1);
    EXPECT_EQ(after.dx, 4);
    EXPECT_EQ(after.clicks, 1);
    EXPECT_EQ(after.scrolls, 1);
    EXPECT_EQ(after.horizontal, -6);
    EXPECT_EQ(after.scrollEnds, 1);
    EXPECT_EQ(newBackend.promptingTrustQueries, 1);
}

TEST_F(SwitchableOutputTest, ATapInProgressAtTheSwitchFinishesOnTheOldBackend) {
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

    using P = std::pair<Kind, KeyboardKey>;
    EXPECT_EQ(keysOf(oldBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::a}, {Kind::keyUp, KeyboardKey::a}}));
    EXPECT_EQ(keysOf(newBackend),
              (std::vector<P>{{Kind::keyDown, KeyboardKey::b}, {Kind::keyUp, KeyboardKey::b}}));
}

TEST_F(SwitchableOutputTest, SwitchesRaceOperationsOnOtherThreadsWithoutLosingOrDoublingAny) {
    constexpr int kTaps = 2000;
    std::thread tapper([this] {
        for (int i = 0; i < kTaps; ++i) {
            EXPECT_TRUE(output.keyDown(KeyboardKey::c));
            EXPECT_TRUE(output.keyUp(KeyboardKey::c));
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
