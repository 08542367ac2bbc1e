#pragma once

#include <functional>

class QWidget;

// Runs `then` once, on the main thread, after `window` has drawn its first frame: when the event loop
// comes back from the window system's first expose of it (the expose paints and flushes it). For the
// start-up work that need not hold the first frame back. A window that is not exposed within a second
// (started minimised, or a platform without exposes) runs `then` all the same. Call after show().
void afterFirstFrame(QWidget& window, std::function<void()> then);
