#include "output/HeldRecord.h"

#include "output/ActionName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>

namespace {

const QString kDisplay = QStringLiteral("display");
const QString kPid = QStringLiteral("pid");
const QString kStarted = QStringLiteral("started");
const QString kKeys = QStringLiteral("keys");
const QString kModifiers = QStringLiteral("modifiers");
const QString kMouseButtons = QStringLiteral("mouseButtons");

// Each entry of `array` decoded by `fromRaw` into `held`; false at the first that is not a known value.
template <typename FromRaw>
bool decodeEntries(const QJsonValue& array, FromRaw fromRaw, std::vector<OutputTarget>& held) {
    if (!array.isArray()) {
        return false;
    }
    for (const QJsonValue& entry : array.toArray()) {
        const auto target = fromRaw(entry.toString());
        if (!entry.isString() || !target) {
            return false;
        }
        held.push_back(*target);
    }
    return true;
}

// A whole number in [0, max] that a JSON double holds exactly.
bool isCount(const QJsonValue& value, double max) {
    const double number = value.toDouble(-1.0);
    return value.isDouble() && number >= 0.0 && number <= max &&
           number == static_cast<double>(static_cast<std::uint64_t>(number));
}

}  // namespace

QByteArray HeldRecord::encode() const {
    QJsonArray keys;
    QJsonArray modifiers;
    QJsonArray buttons;
    for (const OutputTarget& target : held) {
        if (const auto* key = std::get_if<KeyboardKey>(&target)) {
            keys.append(rawValue(*key));
        } else if (const auto* modifier = std::get_if<KeyModifier>(&target)) {
            modifiers.append(rawValue(*modifier));
        } else {
            buttons.append(rawValue(std::get<MouseButton>(target)));
        }
    }
    const QJsonObject object{{kPid, static_cast<double>(owner.pid)},
                             {kStarted, static_cast<double>(owner.started)},
                             {kDisplay, display},
                             {kModifiers, modifiers},
                             {kKeys, keys},
                             {kMouseButtons, buttons}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::variant<HeldRecord, QString> HeldRecord::decode(const QByteArray& bytes) {
    const QString unreadable = QStringLiteral("内容无法识别");
    if (bytes.size() > kMaxBytes) {
        return QStringLiteral("超过 %1 字节").arg(kMaxBytes);
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        return unreadable;
    }
    const QJsonObject object = document.object();
    // Process ids are below 2^22 on Linux; start times in clock ticks stay far below 2^53.
    if (!isCount(object.value(kPid), std::numeric_limits<std::int32_t>::max()) ||
        object.value(kPid).toDouble() < 1.0 || !isCount(object.value(kStarted), 9007199254740992.0) ||
        !object.value(kDisplay).isString()) {
        return unreadable;
    }
    HeldRecord record;
    record.owner = {static_cast<std::int64_t>(object.value(kPid).toDouble()),
                    static_cast<std::uint64_t>(object.value(kStarted).toDouble())};
    record.display = object.value(kDisplay).toString();
    // Modifiers first: released after their keys would make those keys' releases shortcuts.
    if (!decodeEntries(object.value(kModifiers), keyModifierFromRawValue, record.held) ||
        !decodeEntries(object.value(kKeys), keyboardKeyFromRawValue, record.held) ||
        !decodeEntries(object.value(kMouseButtons), mouseButtonFromRawValue, record.held)) {
        return unreadable;
    }
    return record;
}

QString normalisedDisplay(const QString& display) {
    QString name = display;
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = name.indexOf(QLatin1Char('.'), colon + 1);
    if (colon >= 0 && dot > colon) {
        name.truncate(dot);
    }
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9:._-]"));
    return name.replace(other, QStringLiteral("_"));
}

QString heldTargetName(const OutputTarget& target) {
    if (const auto* modifier = std::get_if<KeyModifier>(&target)) {
        switch (*modifier) {
            case KeyModifier::ctrl:
                return QStringLiteral("Control_L");
            case KeyModifier::shift:
                return QStringLiteral("Shift_L");
            case KeyModifier::alt:
                return QStringLiteral("Alt_L");
            case KeyModifier::super:
                return QStringLiteral("Super_L");
        }
    }
    if (const auto* key = std::get_if<KeyboardKey>(&target)) {
        return englishName(*key);
    }
    return actionName(MappingAction{std::get<MouseButton>(target), {}, MappingBehavior::tap},
                      AppLanguage::chinese);
}
