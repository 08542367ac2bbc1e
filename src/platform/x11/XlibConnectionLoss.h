#pragma once

#include <functional>

typedef struct _XDisplay Display;

// Xlib's answer to a lost connection ends the process: it calls the process-wide I/O error handler
// (Xlib's default one and Qt's each print a line) and then the connection's exit handler, whose default
// calls exit() on whichever thread's call found the server gone. A connection given an exit handler of
// its own (XSetIOErrorExitHandler) stays open but dead: the call that found it fails, and Xlib keeps the
// connection locked for that thread, so no other thread may use or close it afterwards.

// Inside the exit handler of a connection that stays open (the handler returns): Xlib released the
// connection's lock before calling it, and the call that found the loss releases it once more on its way
// out. Taking it again here keeps the two in balance.
void relockLostConnection(Display* display);

// Sets the process-wide I/O error handler to one that prints nothing: the loss is the program's to tell.
// Call it after the QApplication is made (Qt's xcb plugin sets a handler of its own then). Main thread.
void silenceXlibIOErrors();

// When Qt runs on X11: a lost connection of Qt's own Xlib display (Qt reaches it on the main thread only,
// for cursors and GL) calls `onLost` there instead of Xlib's exit(). `onLost` must end the process: the Qt
// call in progress would go on with the dead connection and crash. An empty `onLost` gives the connection
// Xlib's exit() back. Main thread.
void watchQtXlibConnection(std::function<void()> onLost);
