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
    // The members of its stored record that this program does not use, each `"name":value` as written, in
    // their order: written back after the others, so that what a newer Zandrel stored survives a save.
    QList<QByteArray> keptMembers;

    MappingAction action() const;

    // Equal by button and action; the id and the kept members take no part.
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
// those buttons unmapped. Members are written in that order, then the record's kept members.
QByteArray encodeMappingDocument(const QList<ButtonMapping>& mappings);
QByteArray encodeMouseMappingDocument(const QList<ButtonMapping>& mappings);
bool hasMouseMappings(const QList<ButtonMapping>& mappings);

// A record whose "modifiers" or "behavior" holds a value this program does not know (a newer Zandrel's): it
// reads as a plain tap of its key (or mouse button), and those members are kept as written.
struct DegradedRecord {
    GamepadButton button;
    QString target;  // the raw value of its key or mouse button
};

struct MappingDocumentResult {
    std::optional<QList<ButtonMapping>> mappings;  // none when the document cannot be decoded
    QString error;                                 // why not, for a diagnostic line
    QList<DegradedRecord> degraded;                // in document order
};

// Members may come in either order; members this program does not know are kept in their records. A bad
// element (not an object, a button or target missing or unknown, for the mouse document a bad position)
// fails the whole document.
MappingDocumentResult decodeMappingDocument(const QByteArray& document);
// `keyMappings` (decoded from the main document) with the mouse document's records put back at their
// positions (past the end: appended).
MappingDocumentResult mergeMouseMappingDocument(const QByteArray& document, QList<ButtonMapping> keyMappings);
