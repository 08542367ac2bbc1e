#pragma once

#include "model/GamepadButton.h"
#include "model/MappingAction.h"

#include <QString>
#include <QStringList>

#include <variant>

// The mapping changes the command line and the control interface take, spelt with raw values: a button
// ("buttonA"), a target (a key, "space", or a mouse button, "mouse-left"), modifiers ("ctrl", "shift",
// "alt", "super") and a behaviour ("tap", "hold"). Each parser gives the value or one line saying what is
// wrong with it.
namespace mapping_arguments {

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
