#include "model/MappingAction.h"

namespace {

// `cases` and `raws` list an enum's cases and their raw values in the same order.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRaw(const QString& raw, const std::array<Enum, N>& cases,
                            const std::array<const char*, N>& raws) {
    for (std::size_t i = 0; i < N; ++i) {
        if (raw == QLatin1String(raws[i])) {
            return cases[i];
        }
    }
    return std::nullopt;
}

template <typename Enum, std::size_t N>
QString toRaw(Enum value, const std::array<Enum, N>& cases, const std::array<const char*, N>& raws) {
    for (std::size_t i = 0; i < N; ++i) {
        if (cases[i] == value) {
            return QLatin1String(raws[i]);
        }
    }
    return QString();
}

constexpr std::array<MappingBehavior, 2> kBehaviors = {MappingBehavior::tap, MappingBehavior::hold};
constexpr std::array<const char*, 2> kBehaviorRaws = {"tap", "hold"};
constexpr std::array<const char*, 4> kModifierRaws = {"ctrl", "shift", "alt", "super"};
constexpr std::array<const char*, 3> kMouseButtonRaws = {"mouse-left", "mouse-right", "mouse-middle"};

}  // namespace

QString rawValue(MappingBehavior behavior) {
    return toRaw(behavior, kBehaviors, kBehaviorRaws);
}

std::optional<MappingBehavior> mappingBehaviorFromRawValue(const QString& raw) {
    return fromRaw(raw, kBehaviors, kBehaviorRaws);
}

QString rawValue(KeyModifier modifier) {
    return toRaw(modifier, kAllKeyModifiers, kModifierRaws);
}

std::optional<KeyModifier> keyModifierFromRawValue(const QString& raw) {
    return fromRaw(raw, kAllKeyModifiers, kModifierRaws);
}

QString rawValue(MouseButton button) {
    return toRaw(button, kAllMouseButtons, kMouseButtonRaws);
}

std::optional<MouseButton> mouseButtonFromRawValue(const QString& raw) {
    return fromRaw(raw, kAllMouseButtons, kMouseButtonRaws);
}
