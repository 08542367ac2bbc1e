#include "app/MappingArguments.h"

#include "controller/EventLogText.h"

namespace mapping_arguments {

namespace {

template <typename Enum, std::size_t N>
QString rawValues(const std::array<Enum, N>& cases) {
    QStringList raws;
    for (const Enum value : cases) {
        raws << rawValue(value);
    }
    return raws.join(QStringLiteral(", "));
}

// A name too long to be one is looked up as no name at all, so that nothing reads the whole of it.
QString shortEnough(const QString& raw) {
    return raw.size() <= kMaxNameLength ? raw : QString();
}

}  // namespace

QString quoted(const QString& raw) {
    if (raw.size() <= kMaxQuoted) {
        return QLatin1Char('\'') + withControlCharactersReplaced(raw) + QLatin1Char('\'');
    }
    // Cut between two characters, never inside a surrogate pair.
    qsizetype cut = kMaxQuoted;
    if (raw.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return QStringLiteral("'%1…' (%2 characters)")
        .arg(withControlCharactersReplaced(raw.left(cut)))
        .arg(raw.size());
}

std::variant<GamepadButton, QString> parseButton(const QString& raw) {
    if (const auto button = gamepadButtonFromRawValue(shortEnough(raw))) {
        return *button;
    }
    return QStringLiteral("Unknown button %1: one of %2.").arg(quoted(raw), rawValues(kAllGamepadButtons));
}

std::variant<MappingAction, QString> parseAction(const QString& target, const QStringList& modifiers,
                                                 const QString& behavior) {
    MappingAction action;
    if (const auto key = keyboardKeyFromRawValue(shortEnough(target))) {
        action.target = *key;
    } else if (const auto mouse = mouseButtonFromRawValue(shortEnough(target))) {
        action.target = *mouse;
    } else {
        return QStringLiteral("Unknown key %1: a key's raw value (space, a, num1, f5, ...) or one of %2.")
            .arg(quoted(target), rawValues(kAllMouseButtons));
    }
    if (modifiers.size() > kMaxModifiers) {
        return QStringLiteral("%1 modifiers: at most %2, of %3.")
            .arg(modifiers.size())
            .arg(kMaxModifiers)
            .arg(rawValues(kAllKeyModifiers));
    }
    for (const QString& raw : modifiers) {
        const auto modifier = keyModifierFromRawValue(shortEnough(raw));
        if (!modifier) {
            return QStringLiteral("Unknown modifier %1: one of %2.")
                .arg(quoted(raw), rawValues(kAllKeyModifiers));
        }
        action.modifiers = action.modifiers.with(*modifier);
    }
    const auto parsedBehavior = mappingBehaviorFromRawValue(shortEnough(behavior));
    if (!parsedBehavior) {
        return QStringLiteral("Unknown behavior %1: tap or hold.").arg(quoted(behavior));
    }
    action.behavior = *parsedBehavior;
    return action;
}

std::variant<Mapping, QString> parseMapOption(const QString& value, bool hold) {
    if (value.size() > kMaxMapOptionLength) {
        return QStringLiteral("--map takes BUTTON=KEY[+MODIFIER...] of at most %1 characters, not %2.")
            .arg(kMaxMapOptionLength)
            .arg(quoted(value));
    }
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return QStringLiteral("--map takes BUTTON=KEY[+MODIFIER...], not %1.").arg(quoted(value));
    }
    const auto button = parseButton(value.left(equals));
    if (const auto* error = std::get_if<QString>(&button)) {
        return *error;
    }
    QStringList parts = value.mid(equals + 1).split(QLatin1Char('+'));
    const QString target = parts.takeFirst();
    const auto action =
        parseAction(target, parts, rawValue(hold ? MappingBehavior::hold : MappingBehavior::tap));
    if (const auto* error = std::get_if<QString>(&action)) {
        return *error;
    }
    return Mapping{std::get<GamepadButton>(button), std::get<MappingAction>(action)};
}

}  // namespace mapping_arguments
