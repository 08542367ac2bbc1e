#include "app/DisplayLoss.h"

#include "app/AppMessages.h"
#include "common/PrintLine.h"
#if ZANDREL_WITH_X11
#include "platform/x11/XlibConnectionLoss.h"
#endif

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <cstdlib>

namespace {

// What Qt's xcb plugin says just before it calls exit(1) (Qt 6: QXcbConnection::processXcbEvents).
constexpr QLatin1StringView kQtLostDisplayWarning("The X11 connection broke (error ");

constexpr int kLostDisplayStatus = 1;

// The instance (set and cleared on the main thread, read by the handler on any thread) and the message
// handler it stands in front of (Qt's default one when no other was installed).
std::atomic<DisplayLoss*> g_instance = nullptr;
QtMessageHandler g_previousHandler = nullptr;

bool onMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

extern "C" void onBrokenPipe(int) {}

// A write to the X server's socket just after the server died raises SIGPIPE in the writing thread, and
// its default action ends the process on the spot, silently: xcb looks for the hang-up before it writes,
// but the server can die between its poll() and its write(). Caught, the write fails with EPIPE and the
// connection reports its loss like any other. Caught rather than ignored, so that the programs started
// from here get the default back; a disposition set by someone else is left as it is.
void catchBrokenPipe() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

DisplayLoss::DisplayLoss() {
    catchBrokenPipe();
    g_previousHandler = qInstallMessageHandler(&DisplayLoss::filterMessage);
    g_instance = this;
#if ZANDREL_WITH_X11
    // Qt's Xlib connection cannot carry on without its server: this ends the process in its place.
    watchQtXlibConnection([this] {
        endBeforeQtExits();
        std::exit(kLostDisplayStatus);
    });
#endif
}

DisplayLoss::~DisplayLoss() {
#if ZANDREL_WITH_X11
    watchQtXlibConnection({});
#endif
    g_instance = nullptr;
    qInstallMessageHandler(g_previousHandler);
}

void DisplayLoss::report() {
    m_mailbox.post([this] {
        if (claimLine()) {
            sayLine();
            QCoreApplication::exit(kLostDisplayStatus);
        }
    });
}

void DisplayLoss::setEndInOrder(std::function<void()> endInOrder) {
    m_endInOrder = std::move(endInOrder);
}

void DisplayLoss::filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    DisplayLoss* const loss = g_instance;
    if (!loss || type != QtWarningMsg || !message.startsWith(kQtLostDisplayWarning) || !onMainThread()) {
        g_previousHandler(type, context, message);
        return;
    }
    // Qt exits as soon as this returns.
    loss->endBeforeQtExits();
}

void DisplayLoss::endBeforeQtExits() {
    if (claimLine()) {
        sayLine();
    }
    // A copy: ending the program's state destroys this object.
    if (const std::function<void()> endInOrder = m_endInOrder) {
        endInOrder();
    }
}

bool DisplayLoss::claimLine() {
    return !m_lineSaid.exchange(true);
}

void DisplayLoss::sayLine() {
    printLine(app_messages::displayLost(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
}
