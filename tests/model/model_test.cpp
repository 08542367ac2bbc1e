#include "model/ButtonMapping.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(GamepadButtonTest, CasesInDeclarationOrderWithRawValuesAndNames) {
    ASSERT_EQ(kAllGamepadButtons.size(), 16u);
    EXPECT_EQ(kAllGamepadButtons.front(), GamepadButton::buttonA);
    EXPECT_EQ(kAllGamepadButtons.back(), GamepadButton::options);
    EXPECT_EQ(rawValue(GamepadButton::buttonX), "buttonX");
    EXPECT_EQ(englishName(GamepadButton::leftShoulder), "L1 (LB)");
    EXPECT_EQ(chineseName(GamepadButton::rightTrigger), "右扳机 (R2)");
    EXPECT_EQ(englishName(GamepadButton::dpadUp), "D-PAD_UP");
    EXPECT_EQ(chineseName(GamepadButton::options), "选项键");
    for (GamepadButton button : kAllGamepadButtons) {
        EXPECT_EQ(gamepadButtonFromRawValue(rawValue(button)), button);
    }
}

TEST(GamepadButtonTest, RawValueMatchIsExact) {
    for (const char* text : {"ButtonA", "buttonA ", "", "A", "buttona"}) {
        EXPECT_FALSE(gamepadButtonFromRawValue(QString::fromUtf8(text))) << text;
    }
}

TEST(KeyboardKeyTest, CasesCodesAndNames) {
    ASSERT_EQ(kAllKeyboardKeys.size(), 57u);
    EXPECT_EQ(kAllKeyboardKeys.front(), KeyboardKey::space);
    EXPECT_EQ(kAllKeyboardKeys.back(), KeyboardKey::f12);
    struct Case {
        KeyboardKey key;
        const char* raw;
        std::uint16_t code;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {KeyboardKey::space, "space", 49, "SPACE", "空格"},
        {KeyboardKey::returnKey, "returnKey", 36, "ENTER", "回车"},
        {KeyboardKey::escape, "escape", 53, "ESC", "ESC"},
        {KeyboardKey::deleteKey, "delete", 51, "DELETE", "删除"},
        {KeyboardKey::tab, "tab", 48, "TAB", "Tab"},
        {KeyboardKey::upArrow, "upArrow", 126, "UP", "↑"},
        {KeyboardKey::a, "a", 0, "A", "A"},
        {KeyboardKey::m, "m", 46, "M", "M"},
        {KeyboardKey::z, "z", 6, "Z", "Z"},
        {KeyboardKey::num0, "num0", 29, "0", "0"},
        {KeyboardKey::num9, "num9", 25, "9", "9"},
        {KeyboardKey::f1, "f1", 122, "F1", "F1"},
        {KeyboardKey::f12, "f12", 111, "F12", "F12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.key), QString::fromUtf8(c.raw));
        EXPECT_EQ(keyboardKeyFromRawValue(QString::fromUtf8(c.raw)), c.key);
        EXPECT_EQ(keyCode(c.key), c.code) << c.raw;
        EXPECT_EQ(englishName(c.key), QString::fromUtf8(c.english));
        EXPECT_EQ(chineseName(c.key), QString::fromUtf8(c.chinese));
    }
    EXPECT_FALSE(keyboardKeyFromRawValue("ENTER"));
    EXPECT_FALSE(keyboardKeyFromRawValue("deleteKey"));
}

TEST(KeyboardKeyTest, EveryKeyHasADistinctRawValueAndCode) {
    QSet<QString> raws;
    QSet<std::uint16_t> codes;
    for (KeyboardKey key : kAllKeyboardKeys) {
        raws.insert(rawValue(key));
        codes.insert(keyCode(key));
        EXPECT_EQ(keyboardKeyFromRawValue(rawValue(key)), key);
    }
    EXPECT_EQ(raws.size(), 57);
    EXPECT_EQ(codes.size(), 57);
}

TEST(ButtonMappingTest, EqualityIgnoresIdAndEveryRecordGetsAFreshId) {
    const ButtonMapping first(GamepadButton::buttonA, KeyboardKey::space);
    const ButtonMapping second(GamepadButton::buttonA, KeyboardKey::space);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first == ButtonMapping(GamepadButton::buttonA, KeyboardKey::tab));
    ButtonMapping changed = first;
    changed.keyboardKey = KeyboardKey::tab;
    EXPECT_EQ(changed.id, first.id);
}

TEST(MappingDocumentTest, EncodesCompactMembersInOrderWithoutIds) {
    const QList<ButtonMapping> list = {{GamepadButton::buttonA, KeyboardKey::space},
                                       {GamepadButton::dpadRight, KeyboardKey::returnKey}};
    EXPECT_EQ(encodeMappingDocument(list), R"([{"gamepadButton":"buttonA","keyboardKey":"space"},)"
                                           R"({"gamepadButton":"dpadRight","keyboardKey":"returnKey"}])");
    EXPECT_EQ(encodeMappingDocument({}), "[]");
}

TEST(MappingDocumentTest, DecodesInOrderWithFreshIds) {
    const QList<ButtonMapping> list = {{GamepadButton::buttonB, KeyboardKey::escape},
                                       {GamepadButton::buttonB, KeyboardKey::space},
                                       {GamepadButton::options, KeyboardKey::f12}};
    const MappingDocumentResult decoded = decodeMappingDocument(encodeMappingDocument(list));
    ASSERT_TRUE(decoded.mappings);
    EXPECT_EQ(*decoded.mappings, list);
    EXPECT_NE(decoded.mappings->front().id, list.front().id);
}

TEST(MappingDocumentTest, AcceptsEitherMemberOrderAndExtraMembers) {
    const MappingDocumentResult decoded = decodeMappingDocument(
        R"([{"keyboardKey":"tab","gamepadButton":"menu"},)"
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","gamepadButton":"buttonY","keyboardKey":"a","x":1}])");
    ASSERT_TRUE(decoded.mappings);
    const QList<ButtonMapping> expected = {{GamepadButton::menu, KeyboardKey::tab},
                                           {GamepadButton::buttonY, KeyboardKey::a}};
    EXPECT_EQ(*decoded.mappings, expected);
}

TEST(MappingDocumentTest, AnyBadElementFailsTheWholeDocument) {
    const char* documents[] = {
        "",
        "not json",
        "{}",
        R"({"gamepadButton":"buttonA","keyboardKey":"space"})",
        R"([{"gamepadButton":"buttonA","keyboardKey":"space"},{"gamepadButton":"buttonB"}])",
        R"([{"gamepadButton":"buttonA","keyboardKey":5}])",
        R"([{"gamepadButton":"buttonA","keyboardKey":"ENTER"}])",
        R"([{"gamepadButton":"start","keyboardKey":"space"}])",
        R"([{"gamepadButton":"buttonA","keyboardKey":"space"},7])",
        R"([{"gamepadButton":"buttonA","keyboardKey":"space"})",
    };
    for (const char* document : documents) {
        const MappingDocumentResult decoded = decodeMappingDocument(document);
        EXPECT_FALSE(decoded.mappings) << document;
        EXPECT_FALSE(decoded.error.isEmpty()) << document;
    }
}
