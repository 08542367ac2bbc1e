#include "controller/PressDecision.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using D = PressDecision;
using Output = D::Output;

const MappingAction kEscapeTap = MappingAction::tapOf(KeyboardKey::escape);
const MappingAction kShiftBHold{KeyboardKey::b, KeyModifiers().with(KeyModifier::shift),
                                MappingBehavior::hold};
const MappingAction kRightClick{MouseButton::right, {}, MappingBehavior::tap};
const MappingAction kCtrlCTap{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::tap};

DispatchSnapshot snapshotOf(GamepadButton button, std::optional<MappingAction> action, AppLanguage language) {
    DispatchSnapshot snapshot;
    snapshot.actions[indexOf(button)] = action;
    snapshot.language = language;
    snapshot.isMappingOn = action.has_value();
    return snapshot;
}

}  // namespace

// Every branch of a press, with the lines and property writes in the order the manager makes them.
TEST(PressDecisionTest, EachPressGivesItsLinesWritesAndOutputInOrder) {
    struct Case {
        const char* name;
        GamepadButton button;
        std::optional<MappingAction> action;
        AppLanguage language;
        bool permitted, hasSource;
        std::vector<D::Effect> effects;
        Output output;
        QString sendingLine;  // the action sent is the button's own
        std::vector<D::Effect> whenSent;
    };
    const Case cases[] = {
        {"unmapped",
         GamepadButton::buttonB,
         std::nullopt,
         AppLanguage::chinese,
         true,
         true,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⚠️  B 未设置映射"}, D::DebugMessage{"⚠️  B 未设置映射"}},
         Output::nothing,
         {},
         {}},
        {"unmapped, output not permitted: no permission write",
         GamepadButton::buttonA,
         std::nullopt,
         AppLanguage::chinese,
         false,
         true,
         {D::Line{"🎮 按下: A"}, D::LastButtonPressed{GamepadButton::buttonA},
          D::Line{"⚠️  A 未设置映射"}, D::DebugMessage{"⚠️  A 未设置映射"}},
         Output::nothing,
         {},
         {}},
        {"mapped, output not permitted",
         GamepadButton::buttonB,
         kEscapeTap,
         AppLanguage::chinese,
         false,
         true,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⌨️  映射: B → ESC"}, D::HasAccessibilityPermission{false},
          D::Line{"❌ 权限状态: 未授权，无法发送按键"}, D::DebugMessage{"❌ 需要辅助功能权限"}},
         Output::nothing,
         {},
         {}},
        {"a hold, output not permitted: nothing held",
         GamepadButton::buttonB,
         kShiftBHold,
         AppLanguage::chinese,
         false,
         true,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⌨️  映射: B → Shift+B"}, D::HasAccessibilityPermission{false},
          D::Line{"❌ 权限状态: 未授权，无法发送按键"}, D::DebugMessage{"❌ 需要辅助功能权限"}},
         Output::nothing,
         {},
         {}},
        {"a tap",
         GamepadButton::buttonB,
         kEscapeTap,
         AppLanguage::chinese,
         true,
         true,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⌨️  映射: B → ESC"}, D::HasAccessibilityPermission{true}},
         Output::tap,
         "⌨️  发送: B → ESC",
         {D::LastKeyboardKeyPressed{KeyboardKey::escape}, D::DebugMessage{"✅ B → ESC"}}},
        {"a chord, named in English",
         GamepadButton::dpadUp,
         kCtrlCTap,
         AppLanguage::english,
         true,
         true,
         {D::Line{"🎮 按下: D-PAD_UP"}, D::LastButtonPressed{GamepadButton::dpadUp},
          D::Line{"⌨️  映射: D-PAD_UP → Ctrl+C"}, D::HasAccessibilityPermission{true}},
         Output::tap,
         "⌨️  发送: D-PAD_UP → Ctrl+C",
         {D::LastKeyboardKeyPressed{KeyboardKey::c}, D::DebugMessage{"✅ D-PAD_UP → Ctrl+C"}}},
        {"a mouse button: the last key is left as it was",
         GamepadButton::buttonX,
         kRightClick,
         AppLanguage::chinese,
         true,
         true,
         {D::Line{"🎮 按下: X"}, D::LastButtonPressed{GamepadButton::buttonX},
          D::Line{"⌨️  映射: X → 鼠标右键"}, D::HasAccessibilityPermission{true}},
         Output::tap,
         "⌨️  发送: X → 鼠标右键",
         {D::DebugMessage{"✅ X → 鼠标右键"}}},
        {"a hold",
         GamepadButton::buttonB,
         kShiftBHold,
         AppLanguage::chinese,
         true,
         true,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⌨️  映射: B → Shift+B"}, D::HasAccessibilityPermission{true}},
         Output::hold,
         "⌨️  发送: B → Shift+B",
         {D::LastKeyboardKeyPressed{KeyboardKey::b}, D::DebugMessage{"✅ B → Shift+B"}}},
        {"a hold from no known controller is one tap",
         GamepadButton::buttonB,
         kShiftBHold,
         AppLanguage::chinese,
         true,
         false,
         {D::Line{"🎮 按下: B"}, D::LastButtonPressed{GamepadButton::buttonB},
          D::Line{"⌨️  映射: B → Shift+B"}, D::HasAccessibilityPermission{true}},
         Output::tap,
         "⌨️  发送: B → Shift+B",
         {D::LastKeyboardKeyPressed{KeyboardKey::b}, D::DebugMessage{"✅ B → Shift+B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DispatchSnapshot snapshot = snapshotOf(c.button, c.action, c.language);
        EXPECT_EQ(asksPermission(c.button, snapshot), c.action.has_value());
        const PressDecision decision = decidePress(c.button, snapshot, c.permitted, c.hasSource);
        EXPECT_EQ(decision.effects, c.effects);
        EXPECT_EQ(decision.output, c.output);
        if (c.output != Output::nothing) {
            EXPECT_EQ(decision.action, *c.action);
        }
        EXPECT_EQ(decision.sendingLine, c.sendingLine);
        EXPECT_EQ(decision.whenSent, c.whenSent);
    }
}

// Only the pressed button's own action counts: another button's mapping neither maps nor asks.
TEST(PressDecisionTest, AnotherButtonsMappingLeavesThePressUnmapped) {
    const DispatchSnapshot snapshot = snapshotOf(GamepadButton::buttonA, kEscapeTap, AppLanguage::chinese);
    EXPECT_FALSE(asksPermission(GamepadButton::buttonB, snapshot));
    const PressDecision decision = decidePress(GamepadButton::buttonB, snapshot, true, true);
    EXPECT_EQ(decision.output, Output::nothing);
    EXPECT_EQ(decision.effects.back(), D::Effect(D::DebugMessage{"⚠️  B 未设置映射"}));
    EXPECT_TRUE(decision.whenSent.empty());
}
