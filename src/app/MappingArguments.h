#pragma once

#include "model/GamepadButton.h"
#include "model/MappingAction.h"

#include <QString>
#include <QStringList>

#include <variant>

// The mapping changes the command line and the control interface take, spelt with raw values: a button
// ("buttonA"), a target (a key, "space", or a mouse button, "mouse-left"), modifiers ("ctrl", "shift",
// "alt", "super") and a behaviour ("tap", "hold"). Each parser gives the value or one line saying what is
// wrong with it. The values come from anyone on the session bus: one longer than any name (or more
// modifiers than there are) is refused before it is read, and a line quotes at most kMaxQuoted characters
// of a value, so neither a reply nor a line grows with what was sent.
namespace mapping_arguments {

// The longest button, key, modifier or behaviour name taken; the longest real one has 15 characters.
inline constexpr qsizetype kMaxNameLength = 32;
// The most modifiers taken, one of each.
inline constexpr qsizetype kMaxModifiers = 4;
// The longest --map value taken: a button, a key and every modifier, with their separators.
inline constexpr qsizetype kMaxMapOptionLength = (2 + kMaxModifiers) * (kMaxNameLength + 1);
// The most characters of a value a line quotes.
inline constexpr qsizetype kMaxQuoted = 64;

// `raw` as a line shows it: control characters replaced, and past kMaxQuoted characters cut, with how
// long it was ("abc…" (1000 characters)).
QString quoted(const QString& raw);

struct Mapping {
    GamepadButton button;
    MappingAction action;
};

std::variant<GamepadButton, QString> parseButton(const QString& raw);
std::variant<MappingAction, QString> parseAction(const QString& target, const QStringList& modifiers,
                                                 const QString& behavior);
// --map's value, BUTTON=KEY[+MODIFIER...], as a tap or (with --hold) a hold.
std::variant<Mapping, QString> parseMapOption(const QString& value, bool hold);

}  // namespace mapping_arguments
