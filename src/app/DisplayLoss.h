#pragma once

#include "common/MainThreadMailbox.h"

#include <QtGlobal>

#include <atomic>
#include <functional>

// The X display's loss ends the program once and in order, with one line and exit status 1, whichever of
// its connections to the X server notices first: the XTest output's, the X11 hot key's and Qt's own all
// lose it together.
//
// - A write to the server as it dies fails instead of ending the process through SIGPIPE: the signal is
//   caught from construction on, for the rest of the process (the teardown still writes).
// - The program's own connections call report(), from any thread (the stick thread's pointer moves are
//   often first). The first report of all queues on the main thread the orderly quit that SIGTERM gets too:
//   the line, then the event loop ends with status 1. A worker never ends the process.
// - Qt notices by itself on the main thread: its xcb plugin warns and calls exit(1) straight away, from
//   inside the event loop; its Xlib connection (cursors) would end the process through Xlib's exit(). The
//   warning is replaced by the line, Xlib's exit by this object's, and before either the end set with
//   setEndInOrder() tears the program down in order, so that the exit finds the threads joined and the
//   output device closed.
//
// One instance per process, made on the main thread before the connections that report to it and
// destroyed after them (ZandrelApp holds it).
class DisplayLoss {
public:
    DisplayLoss();
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Any thread, any number of times.
    void report();
    // Main thread. `endInOrder` destroys the program's state, as returning from its event loop would; it
    // may destroy this object. Empty: Qt's exit finds the state as it is.
    void setEndInOrder(std::function<void()> endInOrder);

private:
    static void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Main thread, when the process ends as soon as this returns: the line (unless said), then the end in
    // order. May destroy this object.
    void endBeforeQtExits();
    // True for the first caller only: the line is said once.
    bool claimLine();
    void sayLine();

    std::atomic<bool> m_lineSaid{false};
    std::function<void()> m_endInOrder;  // main thread
    MainThreadMailbox m_mailbox;
};
