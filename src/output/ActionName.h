#pragma once

#include "model/AppLanguage.h"
#include "model/MappingAction.h"

#include <QString>

// How the log names what a mapping sends: the modifiers in pressing order, then the key or mouse button,
// joined by "+" ("Ctrl+Shift+C", "Alt+鼠标左键"). A plain key is its name alone, as the log always named
// it. (The window's own labels, in src/ui, are another text.)
QString actionName(const MappingAction& action, AppLanguage language);
