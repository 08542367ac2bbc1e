// The window's state and reactions, without drawing: the one mapping change handler behind the checkbox,
// the hot key and the status menu; the menu-bar switch; the key picker's callback; the mappings handler.
#include "support/ObjectGraphFixture.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const QString kPushedEight = QStringLiteral("🔄 已更新 8 个按键映射");
const QString kCleared = QStringLiteral("🔄 已清空按键映射");

class ContentViewModelTest : public ObjectGraphFixture {
protected:
    ContentViewModelTest() { menuBar.setWindow(&window); }

    // Presses and releases B (mapped to escape by default) and returns how many escape taps were posted.
    int escapeTapsAfterPressingB(FakeController& controller) {
        output.clear();
        controller.profile()->setPressed(GamepadButton::buttonB, true);
        controller.profile()->setPressed(GamepadButton::buttonB, false);
        processEventsFor(std::chrono::milliseconds(150));
        keyboard.waitUntilIdle();
        int taps = 0;
        for (const FakeInputOutput::Event& event : output.events()) {
            taps += event.kind == FakeInputOutput::Kind::keyDown && event.key == KeyboardKey::escape ? 1 : 0;
        }
        return taps;
    }

    QWidget window;  // the one whose task-bar entry the mode removes
};

TEST_F(ContentViewModelTest, StartsWithMappingOffNothingSelectedAndOutsideMenuBarMode) {
    EXPECT_FALSE(model.isEnabled());
    EXPECT_FALSE(model.selectedGamepadButton().has_value());
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_EQ(logCount(kPushedEight), 0);
    EXPECT_EQ(statusArea.items.size(), 0u);
}

TEST_F(ContentViewModelTest, CheckboxOnPushesTheStoredListAndOffEmptiesIt) {
    auto controller = connectController();
    EXPECT_EQ(escapeTapsAfterPressingB(*controller), 0);
    const int promptsBefore = output.promptingTrustQueries.load();
    QSignalSpy changes(&model, &ContentViewModel::isEnabledChanged);

    model.setEnabled(true);
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(kPushedEight), 1);
    EXPECT_GT(output.promptingTrustQueries.load(), promptsBefore) << "switching on asks with the prompt";
    EXPECT_EQ(escapeTapsAfterPressingB(*controller), 1);

    model.setEnabled(true);  // no change, no handler
    EXPECT_EQ(logCount(kPushedEight), 1);

    model.setEnabled(false);
    EXPECT_EQ(logCount(kCleared), 1);
    EXPECT_EQ(escapeTapsAfterPressingB(*controller), 0);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}

TEST_F(ContentViewModelTest, SwitchingOnWithoutPermissionStillSwitchesOn) {
    output.trusted = false;
    model.setEnabled(true);
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(kPushedEight), 1);
}

TEST_F(ContentViewModelTest, HotKeyFlipsTheSwitchThroughTheSameHandler) {
    model.windowDidAppear();
    EXPECT_EQ(hotkeys.registrations.size(), 1u);
    ASSERT_TRUE(hotkeys.press());
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(kPushedEight), 1);
    ASSERT_TRUE(hotkeys.press());
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(logCount(kCleared), 1);
    EXPECT_EQ(logCount(kPushedEight), 1) << "each press runs the handler once";

    model.windowDidAppear();  // registering again keeps one action
    ASSERT_TRUE(hotkeys.press());
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(kPushedEight), 2);
}

TEST_F(ContentViewModelTest, MenuBarModeShowsTheMappingStateAndEveryChangeRebuildsTheMenu) {
    model.setEnabled(true);
    EXPECT_EQ(statusArea.items.size(), 0u) << "outside menu-bar mode the status menu is not touched";

    QSignalSpy modeChanges(&model, &ContentViewModel::isMenuBarModeChanged);
    model.setMenuBarMode(true);
    EXPECT_TRUE(model.isMenuBarMode());
    EXPECT_EQ(modeChanges.count(), 1);
    EXPECT_EQ(statusArea.liveItems(), 1);
    EXPECT_EQ(statusArea.showsInTaskbar(), std::optional<bool>(false));
    EXPECT_EQ(statusArea.titles(), (QStringList{"✓ Mapping Active", "---", "Disable Mapping", "---",
                                                "Show Window", "---", "Quit"}));

    const int menusBefore = statusArea.menusSet();
    model.setEnabled(false);
    EXPECT_EQ(statusArea.menusSet(), menusBefore + 1);
    EXPECT_EQ(statusArea.titles().at(0), "✗ Mapping Inactive");
    EXPECT_EQ(statusArea.titles().at(2), "Enable Mapping");

    // The status menu's toggle runs the same handler.
    ASSERT_TRUE(statusArea.choose(QStringLiteral("Enable Mapping")));
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(kPushedEight), 2);
    EXPECT_EQ(statusArea.titles().at(0), "✓ Mapping Active");

    // So does the hot key, while the window is out of the task bar.
    model.windowDidAppear();
    ASSERT_TRUE(hotkeys.press());
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(statusArea.titles().at(2), "Enable Mapping");
    EXPECT_EQ(statusArea.liveItems(), 1) << "one status item throughout";
}

TEST_F(ContentViewModelTest, ShowWindowLeavesMenuBarModeAndRemovesTheItem) {
    model.setMenuBarMode(true);
    QSignalSpy shows(&model, &ContentViewModel::windowShowRequested);
    QSignalSpy modeChanges(&model, &ContentViewModel::isMenuBarModeChanged);

    ASSERT_TRUE(statusArea.choose(QStringLiteral("Show Window")));
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_EQ(statusArea.liveItems(), 0);
    EXPECT_EQ(statusArea.showsInTaskbar(), std::optional<bool>(true));
    EXPECT_EQ(shows.count(), 1);
    ASSERT_EQ(modeChanges.count(), 1);
    EXPECT_FALSE(modeChanges.at(0).at(0).toBool());

    model.setEnabled(true);
    EXPECT_EQ(statusArea.liveItems(), 0) << "out of the mode a mapping change creates no item";
}

TEST_F(ContentViewModelTest, TurningMenuBarModeOnAndOffLeavesNoItemBehind) {
    for (int round = 0; round < 2; ++round) {
        model.setMenuBarMode(true);
        EXPECT_EQ(statusArea.liveItems(), 1);
        model.setMenuBarMode(false);
        EXPECT_FALSE(model.isMenuBarMode());
        EXPECT_EQ(statusArea.liveItems(), 0);
        EXPECT_EQ(statusArea.showsInTaskbar(), std::optional<bool>(true));
    }
}

TEST_F(ContentViewModelTest, WithoutAStatusAreaMenuBarModeStaysOff) {
    statusArea.available = false;
    testing_support::CapturedStdout captured;
    model.setMenuBarMode(true);
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_EQ(statusArea.items.size(), 0u);
    EXPECT_FALSE(statusArea.showsInTaskbar().has_value()) << "the window stays in the task bar";
    EXPECT_TRUE(captured.text().contains(QStringLiteral("系统托盘")));
}

TEST_F(ContentViewModelTest, QuitRunsTheApplicationsQuit) {
    model.setMenuBarMode(true);
    ASSERT_TRUE(statusArea.choose(QStringLiteral("Quit")));
    EXPECT_EQ(quits, 1);
}

// Closing the window hides it to the status area only where "Show Window" can bring it back: in menu-bar
// mode with its item there, on a desktop that shows it. Everywhere else it is the orderly exit.
TEST_F(ContentViewModelTest, ClosingTheWindowQuitsUnlessTheStatusAreaKeepsIt) {
    struct Case {
        const char* name;
        bool menuBarMode;
        bool areaAfterwards;  // the status area still shows items at the close
        int quits;
    };
    const Case cases[] = {
        {"outside menu-bar mode", false, true, 1},
        {"in menu-bar mode", true, true, 0},
        {"in menu-bar mode, the tray host gone", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statusArea.available = true;
        model.setMenuBarMode(c.menuBarMode);
        ASSERT_EQ(model.isMenuBarMode(), c.menuBarMode);
        statusArea.available = c.areaAfterwards;
        quits = 0;
        model.windowDidClose();
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(model.isMenuBarMode(), c.menuBarMode) << "closing leaves the mode as it is";
        model.setMenuBarMode(false);
    }
    // Without a status area the mode is never entered, so closing quits.
    statusArea.available = false;
    model.setMenuBarMode(true);
    quits = 0;
    model.windowDidClose();
    EXPECT_EQ(quits, 1);
}

// Hidden to the status area, the window comes back through "Show Window", which leaves the mode.
TEST_F(ContentViewModelTest, AfterAHidingCloseShowWindowAsksForTheWindowAndLeavesTheMode) {
    QSignalSpy shows(&model, &ContentViewModel::windowShowRequested);
    model.setMenuBarMode(true);
    model.windowDidClose();
    ASSERT_EQ(quits, 0);
    ASSERT_TRUE(statusArea.choose(QStringLiteral("Show Window")));
    EXPECT_EQ(shows.count(), 1);
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_EQ(statusArea.liveItems(), 0);
    model.windowDidClose();
    EXPECT_EQ(quits, 1) << "out of the mode again, closing quits";
}

TEST_F(ContentViewModelTest, SheetCallbackWhileOffStoresTheKeyLeavesTheManagerAndClearsTheSelection) {
    auto controller = connectController();
    QSignalSpy selections(&model, &ContentViewModel::selectedGamepadButtonChanged);
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    EXPECT_EQ(model.selectedGamepadButton(), std::optional(GamepadButton::buttonB));

    model.selectKey(KeyboardKey::f5);
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonB), std::optional(KeyboardKey::f5));
    EXPECT_FALSE(model.selectedGamepadButton().has_value());
    EXPECT_EQ(selections.count(), 2);
    EXPECT_EQ(logCount(QStringLiteral("个按键映射")), 0) << "mapping stays off";
    EXPECT_EQ(escapeTapsAfterPressingB(*controller), 0);

    // Saved: a new store on the same file reads it back.
    QSettingsStore reread(scratch.filePath());
    EXPECT_EQ(MappingStore(reread).getKeyboardKey(GamepadButton::buttonB), std::optional(KeyboardKey::f5));
}

TEST_F(ContentViewModelTest, SheetCallbackWhileOnTakesEffectAtOnce) {
    auto controller = connectController();
    model.setEnabled(true);
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    model.selectKey(KeyboardKey::space);
    EXPECT_FALSE(model.selectedGamepadButton().has_value());
    // The callback's push and the mappings change handler's: the same list twice.
    EXPECT_EQ(logCount(kPushedEight), 3);

    output.clear();
    controller->profile()->setPressed(GamepadButton::buttonB, true);
    controller->profile()->setPressed(GamepadButton::buttonB, false);
    processEventsFor(std::chrono::milliseconds(150));
    keyboard.waitUntilIdle();
    const auto events = output.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().key, KeyboardKey::space);
}

TEST_F(ContentViewModelTest, SelectingAKeyWithNothingSelectedDoesNothing) {
    const QList<ButtonMapping> before = store.mappings();
    model.selectKey(KeyboardKey::q);
    EXPECT_EQ(store.mappings(), before);
}

// The picker's mode and modifiers, as shown when a key or mouse button is clicked, go with it; opening the
// picker for a button shows its own mapping's mode and modifiers.
TEST_F(ContentViewModelTest, ThePickersModeAndModifiersGoWithTheChosenKeyOrMouseButton) {
    QSignalSpy options(&model, &ContentViewModel::pickerOptionsChanged);
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    EXPECT_EQ(model.pickerBehavior(), MappingBehavior::tap);
    EXPECT_TRUE(model.pickerModifiers().isEmpty());
    model.setPickerBehavior(MappingBehavior::hold);
    model.togglePickerModifier(KeyModifier::ctrl);
    model.togglePickerModifier(KeyModifier::alt);
    model.togglePickerModifier(KeyModifier::alt);
    model.togglePickerModifier(KeyModifier::shift);
    EXPECT_EQ(options.count(), 5);
    model.selectKey(KeyboardKey::c);
    const MappingAction chord{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl).with(KeyModifier::shift),
                              MappingBehavior::hold};
    EXPECT_EQ(store.action(GamepadButton::buttonB), chord);
    EXPECT_FALSE(model.selectedGamepadButton().has_value());

    // Another button starts from its own plain tap; B again from its chord.
    model.setSelectedGamepadButton(GamepadButton::buttonX);
    EXPECT_EQ(model.pickerBehavior(), MappingBehavior::tap);
    EXPECT_TRUE(model.pickerModifiers().isEmpty());
    model.selectMouseButton(MouseButton::right);
    EXPECT_EQ(store.action(GamepadButton::buttonX),
              (MappingAction{MouseButton::right, {}, MappingBehavior::tap}));
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    EXPECT_EQ(model.pickerBehavior(), MappingBehavior::hold);
    EXPECT_EQ(model.pickerModifiers(), chord.modifiers);
    model.setSelectedGamepadButton(std::nullopt);

    // Saved: a new store on the same file reads both back.
    QSettingsStore reread(scratch.filePath());
    MappingStore again(reread);
    EXPECT_EQ(again.action(GamepadButton::buttonB), chord);
    EXPECT_EQ(again.action(GamepadButton::buttonX),
              (MappingAction{MouseButton::right, {}, MappingBehavior::tap}));
}

// The control interface's changes take the picker's path: stored and passed on while mapping is on.
TEST_F(ContentViewModelTest, MappingChangesFromOutsideAreStoredAndPassedOn) {
    model.setEnabled(true);
    const MappingAction hold{KeyboardKey::w, {}, MappingBehavior::hold};
    model.setMapping(GamepadButton::menu, hold);
    EXPECT_EQ(store.action(GamepadButton::menu), hold);
    EXPECT_EQ(logCount(QStringLiteral("🔄 已更新 9 个按键映射")), 2);
    model.removeMapping(GamepadButton::menu);
    EXPECT_FALSE(store.action(GamepadButton::menu));
    EXPECT_EQ(logCount(kPushedEight), 2);
}

TEST_F(ContentViewModelTest, StoreChangesReachTheManagerOnlyWhileOn) {
    store.updateMapping(GamepadButton::menu, KeyboardKey::tab);  // a ninth record
    EXPECT_EQ(logCount(QStringLiteral("个按键映射")), 0);
    model.setEnabled(true);
    EXPECT_EQ(logCount(QStringLiteral("🔄 已更新 9 个按键映射")), 1);
    store.updateMapping(GamepadButton::options, KeyboardKey::tab);  // a tenth
    EXPECT_EQ(logCount(QStringLiteral("🔄 已更新 10 个按键映射")), 1);
    model.setEnabled(false);
    store.removeMapping(GamepadButton::options);
    EXPECT_EQ(logCount(QStringLiteral("🔄 已更新 9 个按键映射")), 1) << "nothing is passed on while off";
}

TEST_F(ContentViewModelTest, RefreshAsksTheManagerForANewPermissionCheck) {
    ASSERT_TRUE(waitUntil([this] { return manager.hasAccessibilityPermission(); }));
    output.trusted = false;
    model.refreshPermission();
    EXPECT_TRUE(waitUntil([this] { return !manager.hasAccessibilityPermission(); }));
}

TEST_F(ContentViewModelTest, ActionsHandedOutDoNothingOnceTheWindowStateIsGone) {
    auto gone = std::make_unique<ContentViewModel>(
        ContentViewModel::Services{manager, store, keyboard, hotkeyManager, menuBar, [this] { ++quits; }});
    gone->windowDidAppear();
    gone->setMenuBarMode(true);
    gone.reset();
    EXPECT_TRUE(hotkeys.press());
    EXPECT_TRUE(statusArea.choose(QStringLiteral("Enable Mapping")));
    EXPECT_TRUE(statusArea.choose(QStringLiteral("Quit")));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(logCount(kPushedEight), 0);
}

}  // namespace
