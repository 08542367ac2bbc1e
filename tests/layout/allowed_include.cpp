// Compiled as code of controller/, which may use the model.
#include "model/GamepadButton.h"
