#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One button assignment. The id identifies the record in lists; it is never stored, so a decoded record
// gets a fresh one. keyboardKey is the key of a key target; a mouse target (mouseButton set) sends no key,
// and its keyboardKey means nothing. action() puts the parts together.
struct ButtonMapping {
    ButtonMapping(GamepadButton button, KeyboardKey key)
        : id(QUuid::createUuid()), gamepadButton(button), keyboardKey(key) {}
    ButtonMapping(GamepadButton button, const MappingAction& action);

    QUuid id;
    GamepadButton gamepadButton;
    KeyboardKey keyboardKey;
    KeyModifiers modifiers;
    MappingBehavior behavior = MappingBehavior::tap;
    std::optional<MouseButton> mouseButton;

    MappingAction action() const;

    // Equal by button and action; the id takes no part.
    friend bool operator==(const ButtonMapping& lhs, const ButtonMapping& rhs) {
        return lhs.gamepadButton == rhs.gamepadButton && lhs.action() == rhs.action();
    }
};

// The stored documents. The main one is a compact JSON array of {"gamepadButton":…,"keyboardKey":…}
// objects, in list order, of the records with a key target; a record that is more than a plain tap adds
// "modifiers" (an array of raw values) and "behavior" ("hold"), which a reader that knows only the two
// first members takes for a plain tap of the key. Records with a mouse target are left out of it: they go
// in the mouse document, {"gamepadButton":…,"mouseButton":…,"position":…} objects (with the same extra
// members), position being the record's index in the whole list. A reader of the main document alone sees
// those buttons unmapped.
QByteArray encodeMappingDocument(const QList<ButtonMapping>& mappings);
QByteArray encodeMouseMappingDocument(const QList<ButtonMapping>& mappings);
bool hasMouseMappings(const QList<ButtonMapping>& mappings);

struct MappingDocumentResult {
    std::optional<QList<ButtonMapping>> mappings;  // none when the document cannot be decoded
    QString error;                                 // why not, for a diagnostic line
};

// Members may come in either order and unknown members are ignored; any bad element (also a bad value of
// an extra member) fails the whole document.
MappingDocumentResult decodeMappingDocument(const QByteArray& document);
// `keyMappings` (decoded from the main document) with the mouse document's records put back at their
// positions (past the end: appended).
MappingDocumentResult mergeMouseMappingDocument(const QByteArray& document, QList<ButtonMapping> keyMappings);
