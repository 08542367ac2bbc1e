#include "model/ButtonMapping.h"

#include "model/RawJsonMembers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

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
    return {std::nullopt, error, {}};
}

// Raw values are plain ASCII words: quoting them needs no escapes.
QByteArray quoted(const QString& raw) {
    return '"' + raw.toLatin1() + '"';
}

// Appends `,"name":value`.
void appendMember(QByteArray& out, const QString& name, const QByteArray& value) {
    out += ',' + quoted(name) + ':' + value;
}

// The object of one record: its button, `target` (members already written, each with its leading comma),
// the extended members where they differ from a plain tap, then the kept members.
QByteArray encodeRecord(const ButtonMapping& mapping, const QByteArray& target) {
    QByteArray out = '{' + quoted(kButtonMember) + ':' + quoted(rawValue(mapping.gamepadButton)) + target;
    if (!mapping.modifiers.isEmpty()) {
        QByteArrayList modifiers;
        for (const KeyModifier modifier : kAllKeyModifiers) {
            if (mapping.modifiers.contains(modifier)) {
                modifiers.append(quoted(rawValue(modifier)));
            }
        }
        appendMember(out, kModifiersMember, '[' + modifiers.join(',') + ']');
    }
    if (mapping.behavior != MappingBehavior::tap) {
        appendMember(out, kBehaviorMember, quoted(rawValue(mapping.behavior)));
    }
    for (const QByteArray& kept : mapping.keptMembers) {
        out += ',' + kept;
    }
    return out + '}';
}

// Reads the extended members into `mapping`; false when one is there with a value this program does not know.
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

// The document's array and the members of each element as written, or why it is none.
struct ParsedDocument {
    QJsonArray array;
    QList<QList<RawJsonMember>> members;
};
std::variant<ParsedDocument, QString> parseArray(const QByteArray& document) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return QStringLiteral("JSON: %1 (offset %2)").arg(parseError.errorString()).arg(parseError.offset);
    }
    if (!json.isArray()) {
        return QStringLiteral("the document is not an array");
    }
    auto members = rawJsonMembers(document);
    if (!members || members->size() != json.array().size()) {
        return QStringLiteral("JSON: the members cannot be told apart");
    }
    return ParsedDocument{json.array(), std::move(*members)};
}

struct DecodedRecord {
    ButtonMapping mapping;
    bool degraded = false;
};

// One element of either document: an object whose button member and `targetMember` name a button and a
// target this program knows, then `check` (an error, or nothing), then the extended members; `used` lists
// the members read besides those. The record, or why the element is none.
template <typename Target>
std::variant<DecodedRecord, QString> decodeRecord(
    const QJsonValue& element, const QList<RawJsonMember>& members, qsizetype index,
    const QString& targetMember, std::optional<Target> (*targetFromRawValue)(const QString&),
    const std::function<std::optional<QString>(const QJsonObject&)>& check = {},
    const QStringList& used = {}) {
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
    DecodedRecord record{
        ButtonMapping(*gamepadButton, MappingAction{*decodedTarget, {}, MappingBehavior::tap})};
    // A value this program does not know makes the record a plain tap; the extended members are then kept
    // with the unknown ones, so that the next save writes the record back as it was.
    record.degraded = !readExtras(object, record.mapping);
    if (record.degraded) {
        record.mapping.modifiers = {};
        record.mapping.behavior = MappingBehavior::tap;
    }
    for (const RawJsonMember& member : members) {
        const bool extended = member.name == kModifiersMember || member.name == kBehaviorMember;
        if (member.name != kButtonMember && member.name != targetMember && !used.contains(member.name) &&
            (!extended || record.degraded)) {
            record.mapping.keptMembers.append(member.text);
        }
    }
    return record;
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
    QByteArrayList records;
    for (const ButtonMapping& mapping : mappings) {
        if (!mapping.mouseButton) {
            records.append(encodeRecord(
                mapping, ',' + quoted(kKeyMember) + ':' + quoted(rawValue(mapping.keyboardKey))));
        }
    }
    return '[' + records.join(',') + ']';
}

QByteArray encodeMouseMappingDocument(const QList<ButtonMapping>& mappings) {
    QByteArrayList records;
    for (qsizetype position = 0; position < mappings.size(); ++position) {
        const ButtonMapping& mapping = mappings.at(position);
        if (mapping.mouseButton) {
            records.append(encodeRecord(
                mapping, ',' + quoted(kMouseButtonMember) + ':' + quoted(rawValue(*mapping.mouseButton)) +
                             ',' + quoted(kPositionMember) + ':' + QByteArray::number(position)));
        }
    }
    return '[' + records.join(',') + ']';
}

MappingDocumentResult decodeMappingDocument(const QByteArray& document) {
    const auto parsed = parseArray(document);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        return failure(*error);
    }
    const ParsedDocument& json = std::get<ParsedDocument>(parsed);
    MappingDocumentResult result{QList<ButtonMapping>(), QString(), {}};
    result.mappings->reserve(json.array.size());
    for (qsizetype index = 0; index < json.array.size(); ++index) {
        auto record = decodeRecord(json.array.at(index), json.members.at(index), index, kKeyMember,
                                   &keyboardKeyFromRawValue);
        if (const auto* error = std::get_if<QString>(&record)) {
            return failure(*error);
        }
        const DecodedRecord& decoded = std::get<DecodedRecord>(record);
        if (decoded.degraded) {
            result.degraded.append({decoded.mapping.gamepadButton, rawValue(decoded.mapping.keyboardKey)});
        }
        result.mappings->append(decoded.mapping);
    }
    return result;
}

MappingDocumentResult mergeMouseMappingDocument(const QByteArray& document,
                                                QList<ButtonMapping> keyMappings) {
    const auto parsed = parseArray(document);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        return failure(*error);
    }
    const ParsedDocument& json = std::get<ParsedDocument>(parsed);
    MappingDocumentResult result{std::move(keyMappings), QString(), {}};
    QList<ButtonMapping>& mappings = *result.mappings;
    for (qsizetype index = 0; index < json.array.size(); ++index) {
        double position = -1;
        auto record = decodeRecord(json.array.at(index), json.members.at(index), index, kMouseButtonMember,
                                   &mouseButtonFromRawValue,
                                   [&](const QJsonObject& object) -> std::optional<QString> {
                                       position = object.value(kPositionMember).toDouble(-1);
                                       if (position < 0 || position != std::floor(position)) {
                                           return QStringLiteral("element %1 lacks a position").arg(index);
                                       }
                                       return std::nullopt;
                                   },
                                   {kPositionMember});
        if (const auto* error = std::get_if<QString>(&record)) {
            return failure(*error);
        }
        const DecodedRecord& decoded = std::get<DecodedRecord>(record);
        if (decoded.degraded) {
            result.degraded.append({decoded.mapping.gamepadButton, rawValue(*decoded.mapping.mouseButton)});
        }
        // Compared as a double first: a position past any list's length must not be cast.
        const qsizetype at = position < static_cast<double>(mappings.size())
                                 ? static_cast<qsizetype>(position)
                                 : mappings.size();
        mappings.insert(at, decoded.mapping);
    }
    return result;
}
