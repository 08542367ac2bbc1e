#pragma once

#include "model/KeyboardKey.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

// What a mapped button does: tap (one press-and-release per button press, the default) or hold (down while
// the button is down).
enum class MappingBehavior { tap, hold };

// Modifier keys pressed before a mapping's key and released after it, in this order (released in reverse).
enum class KeyModifier : std::uint8_t { ctrl = 1u << 0, shift = 1u << 1, alt = 1u << 2, super = 1u << 3 };
inline constexpr std::array<KeyModifier, 4> kAllKeyModifiers = {KeyModifier::ctrl, KeyModifier::shift,
                                                                KeyModifier::alt, KeyModifier::super};

// A set of modifiers, as bits of KeyModifier.
class KeyModifiers {
public:
    constexpr KeyModifiers() = default;
    constexpr explicit KeyModifiers(std::uint8_t bits) : m_bits(bits & kAllBits) {}

    constexpr bool contains(KeyModifier modifier) const { return (m_bits & bit(modifier)) != 0; }
    constexpr KeyModifiers with(KeyModifier modifier) const { return KeyModifiers(m_bits | bit(modifier)); }
    constexpr KeyModifiers without(KeyModifier modifier) const {
        return KeyModifiers(m_bits & ~bit(modifier));
    }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr std::uint8_t bits() const { return m_bits; }

    friend constexpr bool operator==(KeyModifiers lhs, KeyModifiers rhs) { return lhs.m_bits == rhs.m_bits; }

private:
    static constexpr std::uint8_t kAllBits = 0x0f;
    static constexpr std::uint8_t bit(KeyModifier modifier) { return static_cast<std::uint8_t>(modifier); }
    std::uint8_t m_bits = 0;
};

// The three mouse buttons a button can be mapped to.
enum class MouseButton { left, right, middle };
inline constexpr std::array<MouseButton, 3> kAllMouseButtons = {MouseButton::left, MouseButton::right,
                                                                MouseButton::middle};

// What a mapping sends: a keyboard key or a mouse button, with modifiers and a behaviour. The default
// action of a key is one plain tap of it.
struct MappingAction {
    std::variant<KeyboardKey, MouseButton> target = KeyboardKey::space;
    KeyModifiers modifiers;
    MappingBehavior behavior = MappingBehavior::tap;

    static MappingAction tapOf(KeyboardKey key) { return MappingAction{key, {}, MappingBehavior::tap}; }

    // A tap of a key without modifiers: what a mapping meant before holds, chords and mouse targets.
    bool isPlainKeyTap() const {
        return std::holds_alternative<KeyboardKey>(target) && modifiers.isEmpty() &&
               behavior == MappingBehavior::tap;
    }
    std::optional<KeyboardKey> key() const {
        if (const auto* key = std::get_if<KeyboardKey>(&target)) {
            return *key;
        }
        return std::nullopt;
    }
    std::optional<MouseButton> mouseButton() const {
        if (const auto* button = std::get_if<MouseButton>(&target)) {
            return *button;
        }
        return std::nullopt;
    }

    friend bool operator==(const MappingAction& lhs, const MappingAction& rhs) = default;
};

// Raw values, as the command line and the stored extended settings spell them: "tap" / "hold"; "ctrl",
// "shift", "alt", "super"; "mouse-left", "mouse-right", "mouse-middle".
QString rawValue(MappingBehavior behavior);
std::optional<MappingBehavior> mappingBehaviorFromRawValue(const QString& raw);
QString rawValue(KeyModifier modifier);
std::optional<KeyModifier> keyModifierFromRawValue(const QString& raw);
QString rawValue(MouseButton button);
std::optional<MouseButton> mouseButtonFromRawValue(const QString& raw);
