#pragma once

#include "model/AppLanguage.h"
#include "model/MappingAction.h"

#include <QString>

// How the window names what a mapping sends: its modifiers and its key or mouse button, joined by "+"
// ("CTRL+SHIFT+C", "ALT+MOUSE_LEFT"); a plain tap of a key is the key's name alone. The behaviour is not
// part of it: the mapping list marks a hold apart.
QString mappingLabel(const MappingAction& action, AppLanguage language);

// A modifier's name, the same in both languages.
QString modifierName(KeyModifier modifier);
// A mouse button's name in the key picker ("LEFT", "左键").
QString mouseButtonName(MouseButton button, AppLanguage language);
