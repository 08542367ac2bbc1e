#pragma once

#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <variant>

// One thing the program can hold down on the output: a key, a modifier key or a mouse button.
using OutputTarget = std::variant<KeyboardKey, KeyModifier, MouseButton>;

// Which half of a press an event is.
enum class Press { down, up };
