#include "controller/PressDecision.h"

#include "controller/ControllerMessages.h"
#include "output/ActionName.h"

namespace msg = controller_messages;

bool asksPermission(GamepadButton button, const DispatchSnapshot& snapshot) {
    return snapshot.actions[indexOf(button)].has_value();
}

PressDecision decidePress(GamepadButton button, const DispatchSnapshot& snapshot, bool permitted,
                          bool hasSource) {
    using D = PressDecision;
    const QString buttonName = displayName(button, snapshot.language);
    D decision;
    decision.effects = {D::Line{msg::pressed(buttonName)}, D::LastButtonPressed{button}};

    const std::optional<MappingAction>& action = snapshot.actions[indexOf(button)];
    if (!action) {
        decision.effects.insert(decision.effects.end(), {D::Line{msg::unmapped(buttonName)},
                                                         D::DebugMessage{msg::unmapped(buttonName)}});
        return decision;
    }
    const QString keyName = actionName(*action, snapshot.language);
    decision.effects.insert(decision.effects.end(), {D::Line{msg::mapped(buttonName, keyName)},
                                                     D::HasAccessibilityPermission{permitted}});
    if (!permitted) {
        decision.effects.insert(decision.effects.end(), {D::Line{msg::permissionMissing()},
                                                         D::DebugMessage{msg::permissionNeeded()}});
        return decision;
    }

    decision.output =
        action->behavior == MappingBehavior::hold && hasSource ? D::Output::hold : D::Output::tap;
    decision.action = *action;
    decision.sendingLine = msg::sending(buttonName, keyName);
    // A mouse button is no key: the last key stays what it was.
    if (const std::optional<KeyboardKey> key = action->key()) {
        decision.whenSent.push_back(D::LastKeyboardKeyPressed{*key});
    }
    decision.whenSent.push_back(D::DebugMessage{msg::sent(buttonName, keyName)});
    return decision;
}
