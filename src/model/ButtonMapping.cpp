#include "model/ButtonMapping.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kButtonMember = QStringLiteral("gamepadButton");
const QString kKeyMember = QStringLiteral("keyboardKey");

MappingDocumentResult failure(const QString& error) {
    return {std::nullopt, error};
}

}  // namespace

QByteArray encodeMappingDocument(const QList<ButtonMapping>& mappings) {
    QJsonArray array;
    for (const ButtonMapping& mapping : mappings) {
        // QJsonObject keeps its members sorted by name, which puts "gamepadButton" before "keyboardKey".
        QJsonObject object;
        object.insert(kButtonMember, rawValue(mapping.gamepadButton));
        object.insert(kKeyMember, rawValue(mapping.keyboardKey));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

MappingDocumentResult decodeMappingDocument(const QByteArray& document) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failure(
            QStringLiteral("JSON: %1 (offset %2)").arg(parseError.errorString()).arg(parseError.offset));
    }
    if (!json.isArray()) {
        return failure(QStringLiteral("the document is not an array"));
    }
    const QJsonArray array = json.array();
    QList<ButtonMapping> mappings;
    mappings.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonValue element = array.at(index);
        if (!element.isObject()) {
            return failure(QStringLiteral("element %1 is not an object").arg(index));
        }
        const QJsonObject object = element.toObject();
        const QJsonValue button = object.value(kButtonMember);
        const QJsonValue key = object.value(kKeyMember);
        if (!button.isString() || !key.isString()) {
            return failure(QStringLiteral("element %1 lacks a string member").arg(index));
        }
        const auto gamepadButton = gamepadButtonFromRawValue(button.toString());
        const auto keyboardKey = keyboardKeyFromRawValue(key.toString());
        if (!gamepadButton || !keyboardKey) {
            return failure(QStringLiteral("element %1 names no known button or key").arg(index));
        }
        mappings.append(ButtonMapping(*gamepadButton, *keyboardKey));
    }
    return {mappings, QString()};
}
