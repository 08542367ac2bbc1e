#include "support/X11Display.h"

#include <X11/Xlib.h>

namespace testing_support {

void DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

}  // namespace testing_support
