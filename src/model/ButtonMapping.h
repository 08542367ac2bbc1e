#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One button-to-key assignment. The id identifies the record in lists; it is never stored, so a decoded
// record gets a fresh one.
struct ButtonMapping {
    ButtonMapping(GamepadButton button, KeyboardKey key)
        : id(QUuid::createUuid()), gamepadButton(button), keyboardKey(key) {}

    QUuid id;
    GamepadButton gamepadButton;
    KeyboardKey keyboardKey;

    // Equal by button and key; the id takes no part.
    friend bool operator==(const ButtonMapping& lhs, const ButtonMapping& rhs) {
        return lhs.gamepadButton == rhs.gamepadButton && lhs.keyboardKey == rhs.keyboardKey;
    }
};

// The stored document: a compact JSON array of {"gamepadButton":…,"keyboardKey":…} objects, in list order.
QByteArray encodeMappingDocument(const QList<ButtonMapping>& mappings);

struct MappingDocumentResult {
    std::optional<QList<ButtonMapping>> mappings;  // none when the document cannot be decoded
    QString error;                                 // why not, for a diagnostic line
};

// Members may come in either order and extra members are ignored; any bad element fails the whole document.
MappingDocumentResult decodeMappingDocument(const QByteArray& document);
