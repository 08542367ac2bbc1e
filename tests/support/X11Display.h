#pragma once

#include <memory>

struct _XDisplay;  // Xlib's Display, named without Xlib's header (its macros clash with Qt's names)

namespace testing_support {

// Closes an Xlib connection: the deleter of DisplayPtr.
struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
// A connection to an X server (what XOpenDisplay returns, null when it failed) that closes with its owner.
// The thread that owns it uses it.
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

}  // namespace testing_support
