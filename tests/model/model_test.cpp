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

namespace {

MappingAction chord(KeyboardKey key, std::initializer_list<KeyModifier> modifiers,
                    MappingBehavior behavior = MappingBehavior::tap) {
    MappingAction action = MappingAction::tapOf(key);
    for (const KeyModifier modifier : modifiers) {
        action.modifiers = action.modifiers.with(modifier);
    }
    action.behavior = behavior;
    return action;
}

MappingAction mouse(MouseButton button, MappingBehavior behavior = MappingBehavior::tap) {
    return MappingAction{button, {}, behavior};
}

// A list with every kind of record, the mouse ones between key ones.
const QList<ButtonMapping> kEveryFeature = {
    {GamepadButton::buttonA, KeyboardKey::space},
    {GamepadButton::leftTrigger, mouse(MouseButton::left, MappingBehavior::hold)},
    {GamepadButton::buttonB, chord(KeyboardKey::c, {KeyModifier::ctrl})},
    {GamepadButton::buttonX, chord(KeyboardKey::w, {}, MappingBehavior::hold)},
    {GamepadButton::rightTrigger, mouse(MouseButton::right)},
    {GamepadButton::buttonY,
     chord(KeyboardKey::t, {KeyModifier::super, KeyModifier::ctrl, KeyModifier::shift, KeyModifier::alt},
           MappingBehavior::hold)},
    {GamepadButton::menu,
     MappingAction{MouseButton::middle, KeyModifiers().with(KeyModifier::alt), MappingBehavior::tap}},
};

}  // namespace

TEST(ButtonMappingTest, ARecordCarriesItsWholeActionAndAKeyRecordItsKey) {
    for (const ButtonMapping& mapping : kEveryFeature) {
        const ButtonMapping copy(mapping.gamepadButton, mapping.action());
        EXPECT_EQ(copy.action(), mapping.action());
        EXPECT_EQ(copy, mapping);
        if (const auto key = mapping.action().key()) {
            EXPECT_EQ(mapping.keyboardKey, *key);
        }
    }
    EXPECT_EQ(ButtonMapping(GamepadButton::buttonA, KeyboardKey::tab).action(),
              MappingAction::tapOf(KeyboardKey::tab));
    // What a mouse record's keyboardKey holds takes no part.
    ButtonMapping click(GamepadButton::buttonA, mouse(MouseButton::left));
    ButtonMapping other = click;
    other.keyboardKey = KeyboardKey::f5;
    EXPECT_EQ(click, other);
    EXPECT_FALSE(click == ButtonMapping(GamepadButton::buttonA, mouse(MouseButton::right)));
    EXPECT_FALSE(ButtonMapping(GamepadButton::buttonA, KeyboardKey::c) ==
                 ButtonMapping(GamepadButton::buttonA, chord(KeyboardKey::c, {KeyModifier::ctrl})));
}

// Every kind of record is written button first, then its target (and position), then modifiers, then
// behaviour.
TEST(MappingDocumentTest, ExtendedRecordsAddMembersInAFixedOrderAndMouseRecordsGoToTheirOwnDocument) {
    EXPECT_EQ(encodeMappingDocument(kEveryFeature),
              R"([{"gamepadButton":"buttonA","keyboardKey":"space"},)"
              R"({"gamepadButton":"buttonB","keyboardKey":"c","modifiers":["ctrl"]},)"
              R"({"gamepadButton":"buttonX","keyboardKey":"w","behavior":"hold"},)"
              R"({"gamepadButton":"buttonY","keyboardKey":"t","modifiers":["ctrl","shift","alt","super"],)"
              R"("behavior":"hold"}])");
    EXPECT_EQ(encodeMouseMappingDocument(kEveryFeature),
              R"([{"gamepadButton":"leftTrigger","mouseButton":"mouse-left","position":1,"behavior":"hold"},)"
              R"({"gamepadButton":"rightTrigger","mouseButton":"mouse-right","position":4},)"
              R"({"gamepadButton":"menu","mouseButton":"mouse-middle","position":6,"modifiers":["alt"]}])");
    EXPECT_TRUE(hasMouseMappings(kEveryFeature));
    EXPECT_FALSE(hasMouseMappings(kEveryFeature.mid(2, 2)));
    EXPECT_EQ(encodeMouseMappingDocument(kEveryFeature.mid(2, 2)), "[]");
}

TEST(MappingDocumentTest, EveryFeatureRoundTripsInOrder) {
    const MappingDocumentResult keys = decodeMappingDocument(encodeMappingDocument(kEveryFeature));
    ASSERT_TRUE(keys.mappings) << qPrintable(keys.error);
    const MappingDocumentResult merged =
        mergeMouseMappingDocument(encodeMouseMappingDocument(kEveryFeature), *keys.mappings);
    ASSERT_TRUE(merged.mappings) << qPrintable(merged.error);
    EXPECT_EQ(*merged.mappings, kEveryFeature);
    // A position past the end appends, however far past.
    for (const char* position : {"99", "1e300"}) {
        const MappingDocumentResult appended = mergeMouseMappingDocument(
            QByteArray(R"([{"gamepadButton":"menu","mouseButton":"mouse-left","position":)") + position +
                "}]",
            *keys.mappings);
        ASSERT_TRUE(appended.mappings) << position;
        EXPECT_EQ(appended.mappings->back(), ButtonMapping(GamepadButton::menu, mouse(MouseButton::left)));
    }
}

// A reader that knows only the two first members reads the main document alone: every key record is a
// tap of its key, and the buttons mapped to the mouse are unmapped.
TEST(MappingDocumentTest, AnOlderReaderTapsTheKeysAndSeesTheMouseButtonsUnmapped) {
    const MappingDocumentResult decoded = decodeMappingDocument(encodeMappingDocument(kEveryFeature));
    ASSERT_TRUE(decoded.mappings);
    QList<std::pair<GamepadButton, KeyboardKey>> seen;
    for (const ButtonMapping& mapping : *decoded.mappings) {
        seen.append({mapping.gamepadButton, mapping.keyboardKey});
    }
    const QList<std::pair<GamepadButton, KeyboardKey>> taps = {{GamepadButton::buttonA, KeyboardKey::space},
                                                               {GamepadButton::buttonB, KeyboardKey::c},
                                                               {GamepadButton::buttonX, KeyboardKey::w},
                                                               {GamepadButton::buttonY, KeyboardKey::t}};
    EXPECT_EQ(seen, taps);
}

// A value of "modifiers" or "behavior" this version does not know (a newer Zandrel's) makes that record a
// plain tap of its target, named in the result; the record is written back as it was read.
TEST(MappingDocumentTest, AnUnknownExtendedValueGivesAPlainTapAndIsWrittenBackAsItWas) {
    const struct {
        const char* document;
        bool mouse;
        const char* target;
    } cases[] = {
        {R"([{"gamepadButton":"buttonA","keyboardKey":"c","modifiers":"ctrl"}])", false, "c"},
        {R"([{"gamepadButton":"buttonA","keyboardKey":"c","modifiers":["ctrl","hyper"],"behavior":"hold"}])",
         false, "c"},
        {R"([{"gamepadButton":"buttonA","keyboardKey":"c","modifiers":[1]}])", false, "c"},
        {R"([{"gamepadButton":"buttonA","keyboardKey":"c","behavior":"turbo","modifiers":["ctrl"]}])", false,
         "c"},
        {R"([{"gamepadButton":"buttonA","keyboardKey":"c","behavior":true}])", false, "c"},
        {R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":0,"behavior":"press"}])", true,
         "mouse-left"},
    };
    for (const auto& c : cases) {
        const MappingDocumentResult decoded =
            c.mouse ? mergeMouseMappingDocument(c.document, {}) : decodeMappingDocument(c.document);
        ASSERT_TRUE(decoded.mappings) << c.document << qPrintable(decoded.error);
        ASSERT_EQ(decoded.mappings->size(), 1) << c.document;
        const ButtonMapping& mapping = decoded.mappings->front();
        EXPECT_EQ(mapping.modifiers, KeyModifiers()) << c.document;
        EXPECT_EQ(mapping.behavior, MappingBehavior::tap) << c.document;
        ASSERT_EQ(decoded.degraded.size(), 1) << c.document;
        EXPECT_EQ(decoded.degraded.front().button, GamepadButton::buttonA) << c.document;
        EXPECT_EQ(decoded.degraded.front().target, c.target) << c.document;
        const QByteArray encoded = c.mouse ? encodeMouseMappingDocument(*decoded.mappings)
                                           : encodeMappingDocument(*decoded.mappings);
        EXPECT_EQ(encoded, c.document);
    }
    const MappingDocumentResult known = decodeMappingDocument(encodeMappingDocument(kEveryFeature));
    EXPECT_TRUE(known.degraded.isEmpty());
}

// Members this version does not know stay with their record, as written, and follow its known members at
// the next encoding, whatever their place in the element; a record without any is written as before.
TEST(MappingDocumentTest, UnknownMembersAreWrittenBackByteForByte) {
    const struct {
        QByteArray read;
        QByteArray written;
    } cases[] = {
        {R"([{"gamepadButton":"buttonA","keyboardKey":"space","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])",
         R"([{"gamepadButton":"buttonA","keyboardKey":"space","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])"},
        {R"([{"turbo":{"b":1.50,"a":[1e3,"\u00e9\"]"]},"gamepadButton":"buttonB","x":null,"keyboardKey":"c"}])",
         R"([{"gamepadButton":"buttonB","keyboardKey":"c","turbo":{"b":1.50,"a":[1e3,"\u00e9\"]"]},"x":null}])"},
        {R"([{"behavior":"hold","gamepadButton":"buttonX","rate" : 30,"keyboardKey":"w","modifiers":["ctrl"]}])",
         R"([{"gamepadButton":"buttonX","keyboardKey":"w","modifiers":["ctrl"],"behavior":"hold","rate":30}])"},
        {"[ {\"gamepadButton\":\"menu\",\n \"keyboardKey\":\"tab\", \"note\": [ 1, 2 ] } ]",
         R"([{"gamepadButton":"menu","keyboardKey":"tab","note":[ 1, 2 ]}])"},
        {R"([{"gamepadButton":"buttonA","keyboardKey":"space"},{"gamepadButton":"buttonB","keyboardKey":"tab"}])",
         R"([{"gamepadButton":"buttonA","keyboardKey":"space"},{"gamepadButton":"buttonB","keyboardKey":"tab"}])"},
    };
    for (const auto& c : cases) {
        const MappingDocumentResult decoded = decodeMappingDocument(c.read);
        ASSERT_TRUE(decoded.mappings) << c.read.constData() << qPrintable(decoded.error);
        EXPECT_TRUE(decoded.degraded.isEmpty()) << c.read.constData();
        const QByteArray written = encodeMappingDocument(*decoded.mappings);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(encodeMappingDocument(*decodeMappingDocument(written).mappings), written);
    }
    const QByteArray mouse =
        R"([{"gamepadButton":"menu","mouseButton":"mouse-left","position":0,"modifiers":["alt"],"wheel":-1}])";
    const MappingDocumentResult merged = mergeMouseMappingDocument(mouse, {});
    ASSERT_TRUE(merged.mappings) << qPrintable(merged.error);
    EXPECT_EQ(encodeMouseMappingDocument(*merged.mappings), mouse);
}

// A bad button, target or position still fails the whole document.
TEST(MappingDocumentTest, ABadMouseRecordFailsTheDocument) {
    const char* mouseDocuments[] = {
        "{}",
        R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left"}])",
        R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":-1}])",
        R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":1.5}])",
        R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":"0"}])",
        R"([{"gamepadButton":"buttonA","mouseButton":"mouse-back","position":0}])",
        R"([{"gamepadButton":"buttonA","keyboardKey":"space","position":0}])",
    };
    for (const char* document : mouseDocuments) {
        const MappingDocumentResult merged = mergeMouseMappingDocument(document, {});
        EXPECT_FALSE(merged.mappings) << document;
        EXPECT_FALSE(merged.error.isEmpty()) << document;
    }
}
