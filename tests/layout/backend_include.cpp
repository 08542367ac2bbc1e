// Compiled as code of controller/, which must not see a backend: this include does not resolve.
#include "platform/sdl/SdlThread.h"
