#include "model/ButtonMapping.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <variant>

namespace {

const QString kButtonMember = QStringLiteral("gamepadButton");
const QString kKeyMember = QStringLiteral("keyboardKey");
const QString kMouseButtonMember = QStringLiteral("mouseButton");
const QString kPositionMember = QStringLiteral("position");
const QString kModifiersMember = QStringLiteral("modifiers");
const QString kBehaviorMember = QStringLiteral("behavior");

MappingDocumentResult failure(const QString& error) {
    return {std::nullopt, error};
}

// The members a record has beyond its button and target, only where they differ from a plain tap.
void insertExtras(QJsonObject& object, const ButtonMapping& mapping) {
    if (!mapping.modifiers.isEmpty()) {
        QJsonArray modifiers;
        for (const KeyModifier modifier : kAllKeyModifiers) {
            if (mapping.modifiers.contains(modifier)) {
                modifiers.append(rawValue(modifier));
            }
        }
        object.insert(kModifiersMember, modifiers);
    }
    if (mapping.behavior != MappingBehavior::tap) {
        object.insert(kBehaviorMember, rawValue(mapping.behavior));
    }
}

// Reads the extra members into `mapping`; false when one is there with a value this program does not know.
bool readExtras(const QJsonObject& object, ButtonMapping& mapping) {
    if (object.contains(kModifiersMember)) {
        const QJsonValue modifiers = object.value(kModifiersMember);
        if (!modifiers.isArray()) {
            return false;
        }
        for (const QJsonValue& raw : modifiers.toArray()) {
            const auto modifier = keyModifierFromRawValue(raw.toString());
            if (!raw.isString() || !modifier) {
                return false;
            }
            mapping.modifiers = mapping.modifiers.with(*modifier);
        }
    }
    if (object.contains(kBehaviorMember)) {
        const QJsonValue raw = object.value(kBehaviorMember);
        const auto behavior = mappingBehaviorFromRawValue(raw.toString());
        if (!raw.isString() || !behavior) {
            return false;
        }
        mapping.behavior = *behavior;
    }
    return true;
}

// The document's array, or why it is none.
std::variant<QJsonArray, QString> parseArray(const QByteArray& document) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return QStringLiteral("JSON: %1 (offset %2)").arg(parseError.errorString()).arg(parseError.offset);
    }
    if (!json.isArray()) {
        return QStringLiteral("the document is not an array");
    }
    return json.array();
}

// One element of either document: an object whose button member and `targetMember` name a button and a
// target this program knows, then `check` (an error, or nothing), then the extra members. The record, or why
// the element is none.
template <typename Target>
std::variant<ButtonMapping, QString> decodeRecord(
    const QJsonValue& element, qsizetype index, const QString& targetMember,
    std::optional<Target> (*targetFromRawValue)(const QString&),
    const std::function<std::optional<QString>(const QJsonObject&)>& check = {}) {
    if (!element.isObject()) {
        return QStringLiteral("element %1 is not an object").arg(index);
    }
    const QJsonObject object = element.toObject();
    const QJsonValue button = object.value(kButtonMember);
    const QJsonValue target = object.value(targetMember);
    if (!button.isString() || !target.isString()) {
        return QStringLiteral("element %1 lacks a string member").arg(index);
    }
    const auto gamepadButton = gamepadButtonFromRawValue(button.toString());
    const auto decodedTarget = targetFromRawValue(target.toString());
    if (!gamepadButton || !decodedTarget) {
        return QStringLiteral("element %1 names no known button or key").arg(index);
    }
    if (check) {
        if (auto error = check(object)) {
            return *error;
        }
    }
    ButtonMapping mapping(*gamepadButton, MappingAction{*decodedTarget, {}, MappingBehavior::tap});
    if (!readExtras(object, mapping)) {
        return QStringLiteral("element %1 has an unknown modifier or behavior").arg(index);
    }
    return mapping;
}

}  // namespace

ButtonMapping::ButtonMapping(GamepadButton button, const MappingAction& action)
    : ButtonMapping(button, action.key().value_or(KeyboardKey::space)) {
    modifiers = action.modifiers;
    behavior = action.behavior;
    mouseButton = action.mouseButton();
}

MappingAction ButtonMapping::action() const {
    MappingAction action{keyboardKey, modifiers, behavior};
    if (mouseButton) {
        action.target = *mouseButton;
    }
    return action;
}

bool hasMouseMappings(const QList<ButtonMapping>& mappings) {
    return std::any_of(mappings.begin(), mappings.end(),
                       [](const ButtonMapping& mapping) { return mapping.mouseButton.has_value(); });
}

QByteArray encodeMappingDocument(const QList<ButtonMapping>& mappings) {
    QJsonArray array;
    for (const ButtonMapping& mapping : mappings) {
        if (mapping.mouseButton) {
            continue;
        }
        // QJsonObject keeps its members sorted by name, which puts "gamepadButton" before "keyboardKey".
        QJsonObject object;
        object.insert(kButtonMember, rawValue(mapping.gamepadButton));
        object.insert(kKeyMember, rawValue(mapping.keyboardKey));
        insertExtras(object, mapping);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray encodeMouseMappingDocument(const QList<ButtonMapping>& mappings) {
    QJsonArray array;
    for (qsizetype position = 0; position < mappings.size(); ++position) {
        const ButtonMapping& mapping = mappings.at(position);
        if (!mapping.mouseButton) {
            continue;
        }
        QJsonObject object;
        object.insert(kButtonMember, rawValue(mapping.gamepadButton));
        object.insert(kMouseButtonMember, rawValue(*mapping.mouseButton));
        object.insert(kPositionMember, static_cast<qint64>(position));
        insertExtras(object, mapping);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

MappingDocumentResult decodeMappingDocument(const QByteArray& document) {
    const auto parsed = parseArray(document);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        return failure(*error);
    }
    const QJsonArray& array = std::get<QJsonArray>(parsed);
    QList<ButtonMapping> mappings;
    mappings.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        auto record = decodeRecord(array.at(index), index, kKeyMember, &keyboardKeyFromRawValue);
        if (const auto* error = std::get_if<QString>(&record)) {
            return failure(*error);
        }
        mappings.append(std::move(std::get<ButtonMapping>(record)));
    }
    return {mappings, QString()};
}

MappingDocumentResult mergeMouseMappingDocument(const QByteArray& document,
                                                QList<ButtonMapping> keyMappings) {
    const auto parsed = parseArray(document);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        return failure(*error);
    }
    const QJsonArray& array = std::get<QJsonArray>(parsed);
    QList<ButtonMapping> mappings = std::move(keyMappings);
    for (qsizetype index = 0; index < array.size(); ++index) {
        double position = -1;
        auto record = decodeRecord(array.at(index), index, kMouseButtonMember, &mouseButtonFromRawValue,
                                   [&](const QJsonObject& object) -> std::optional<QString> {
                                       position = object.value(kPositionMember).toDouble(-1);
                                       if (position < 0 || position != std::floor(position)) {
                                           return QStringLiteral("element %1 lacks a position").arg(index);
                                       }
                                       return std::nullopt;
                                   });
        if (const auto* error = std::get_if<QString>(&record)) {
            return failure(*error);
        }
        // Compared as a double first: a position past any list's length must not be cast.
        const qsizetype at = position < static_cast<double>(mappings.size())
                                 ? static_cast<qsizetype>(position)
                                 : mappings.size();
        mappings.insert(at, std::move(std::get<ButtonMapping>(record)));
    }
    return {mappings, QString()};
}
