#include "app/DisplayLoss.h"

#include "app/AppMessages.h"
#include "platform/PrintLine.h"
#include "platform/x11/XlibConnectionLoss.h"

#include <QCoreApplication>
#include <QThread>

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

}  // namespace

DisplayLoss::DisplayLoss() {
    g_previousHandler = qInstallMessageHandler(&DisplayLoss::filterMessage);
    g_instance = this;
    // Qt's Xlib connection cannot carry on without its server: this ends the process in its place.
    watchQtXlibConnection([this] {
        endBeforeQtExits();
        std::exit(kLostDisplayStatus);
    });
}

DisplayLoss::~DisplayLoss() {
    watchQtXlibConnection({});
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
