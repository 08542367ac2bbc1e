#include "app/MappingArguments.h"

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

}  // namespace

std::variant<GamepadButton, QString> parseButton(const QString& raw) {
    if (const auto button = gamepadButtonFromRawValue(raw)) {
        return *button;
    }
    return QStringLiteral("Unknown button '%1': one of %2.").arg(raw, rawValues(kAllGamepadButtons));
}

std::variant<MappingAction, QString> parseAction(const QString& target, const QStringList& modifiers,
                                                 const QString& behavior) {
    MappingAction action;
    if (const auto key = keyboardKeyFromRawValue(target)) {
        action.target = *key;
    } else if (const auto mouse = mouseButtonFromRawValue(target)) {
        action.target = *mouse;
    } else {
        return QStringLiteral("Unknown key '%1': a key's raw value (space, a, num1, f5, ...) or one of %2.")
            .arg(target, rawValues(kAllMouseButtons));
    }
    for (const QString& raw : modifiers) {
        const auto modifier = keyModifierFromRawValue(raw);
        if (!modifier) {
            return QStringLiteral("Unknown modifier '%1': one of %2.").arg(raw, rawValues(kAllKeyModifiers));
        }
        action.modifiers = action.modifiers.with(*modifier);
    }
    const auto parsedBehavior = mappingBehaviorFromRawValue(behavior);
    if (!parsedBehavior) {
        return QStringLiteral("Unknown behavior '%1': tap or hold.").arg(behavior);
    }
    action.behavior = *parsedBehavior;
    return action;
}

std::variant<Mapping, QString> parseMapOption(const QString& value, bool hold) {
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return QStringLiteral("--map takes BUTTON=KEY[+MODIFIER...], not '%1'.").arg(value);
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
