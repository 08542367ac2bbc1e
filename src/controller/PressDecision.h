#pragma once

#include "controller/PressDispatchTable.h"
#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <QString>

#include <variant>
#include <vector>

// What one claimed press does, as a value: the manager writes its lines and properties and hands its
// output on, in this order: `effects`, then the output (with `sendingLine` written as the output takes it),
// then `whenSent` once the output took it.
struct PressDecision {
    // A log line, written (printed) at once and kept in the log list on the main thread.
    struct Line {
        QString text;
        friend bool operator==(const Line&, const Line&) = default;
    };
    // Writes of the manager's observable properties, made on the main thread.
    struct LastButtonPressed {
        GamepadButton button;
        friend bool operator==(const LastButtonPressed&, const LastButtonPressed&) = default;
    };
    struct DebugMessage {
        QString text;
        friend bool operator==(const DebugMessage&, const DebugMessage&) = default;
    };
    struct HasAccessibilityPermission {
        bool granted;
        friend bool operator==(const HasAccessibilityPermission&,
                               const HasAccessibilityPermission&) = default;
    };
    struct LastKeyboardKeyPressed {
        KeyboardKey key;
        friend bool operator==(const LastKeyboardKeyPressed&, const LastKeyboardKeyPressed&) = default;
    };
    using Effect = std::variant<Line, LastButtonPressed, DebugMessage, HasAccessibilityPermission,
                                LastKeyboardKeyPressed>;

    // nothing: no output. tap: one tap of `action`. hold: `action` held while its button is down (one tap
    // when it has come up by the time the hold would begin).
    enum class Output { nothing, tap, hold };

    std::vector<Effect> effects;
    Output output = Output::nothing;
    MappingAction action;  // what the tap or the hold sends
    // Written before a hold begins, and as a tap is accepted (a tap the keyboard drops has none).
    QString sendingLine;
    // Once the output took the action (not for a tap the keyboard dropped).
    std::vector<Effect> whenSent;

    friend bool operator==(const PressDecision&, const PressDecision&) = default;
};

// Only a mapped button's press asks whether this process may post input (asked with the prompt).
bool asksPermission(GamepadButton button, const DispatchSnapshot& snapshot);

// The press of `button` as `snapshot` says (its action, the language of the lines). `permitted`: this
// process may post input (asked only where asksPermission()). `hasSource`: the controller the press came
// from is known; a hold needs it, and without it the action is one tap. Pure; any thread.
PressDecision decidePress(GamepadButton button, const DispatchSnapshot& snapshot, bool permitted,
                          bool hasSource);
