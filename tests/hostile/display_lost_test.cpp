// The X server dies while stick control moves the pointer through XTest. The whole program (in a child
// process, on an X server of the test's own) ends once and in order, with one line and exit status 1, as
// SIGTERM ends it: whichever of its X connections notices first (the stick thread's XTest connection, the
// hot key's, Qt's own), no thread but the main one ends the process, and nothing crashes.
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

const QString kStickStarted = QStringLiteral("✅ 启动摇杆触摸屏滚动控制");
// The last line of the controller's set-up.
const QString kPadSetUp = QStringLiteral("✅ A按钮处理器已设置");
// The hot key is registered once the window has drawn its first frame: the last step of the start.
const QString kHotkeyRegistered = QStringLiteral("✅ 热键已注册");
const QString kStickStopped = QStringLiteral("🛑 停止摇杆触摸屏滚动控制");
const QString kSigterm = QStringLiteral("🛑 收到 SIGTERM，正在退出");

QString displayLostLine(const QString& display) {
    return QStringLiteral("🛑 与 X 显示 %1 的连接已断开，正在退出").arg(display);
}

enum class Moment { startUp, stickMoving };

struct Ending {
    QString display;
    int exitCode = -1;  // -1: a crash or a signal ended it
    QStringList lines;  // standard output and standard error from the end's cause on
};

// Starts the stick program on a private X server with Qt on `platform`, then ends it with `end` at `moment`.
Ending runAndEnd(const QString& platform, Moment moment,
                 const std::function<void(PrivateXServer&, ProgramProcess&)>& end) {
    Ending ending;
    PrivateXServer server;
    EXPECT_TRUE(server.isRunning());
    QTemporaryDir home;
    ProgramProcess program(QStringLiteral(ZANDREL_STICK_PROGRAM), home.path());
    program.environment().insert(QStringLiteral("DISPLAY"), server.display());
    program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    program.mergeStandardError();
    ending.display = server.display();
    if (!program.start()) {
        ADD_FAILURE() << "the stick program did not start";
        return ending;
    }
    EXPECT_TRUE(program.waitForOutput(kStickStarted, 20s)) << program.output().toStdString();
    if (moment == Moment::stickMoving) {
        EXPECT_TRUE(program.waitForOutput(kPadSetUp, 20s)) << program.output().toStdString();
        EXPECT_TRUE(program.waitForOutput(kHotkeyRegistered, 20s)) << program.output().toStdString();
        // Its own connection, closed again before the server dies.
        XKeyReceiver receiver(server.display().toLocal8Bit().constData());
        EXPECT_TRUE(receiver.isOpen()) << receiver.error();
        const XKeyReceiver::Point start{100, 900};
        receiver.warpPointer(start);
        EXPECT_TRUE(testing_support::waitUntil([&] { return !(receiver.pointer() == start); }, 20s))
            << "the stick does not move the pointer";
    }
    const qsizetype before = program.output().size();
    end(server, program);
    EXPECT_TRUE(program.waitForExit(30s));
    ending.exitCode = program.exitCode();
    ending.lines = program.output().mid(before).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ending;
}

void killServer(PrivateXServer& server, ProgramProcess&) {
    server.kill();
}

void sendSigterm(PrivateXServer&, ProgramProcess& program) {
    program.signal(SIGTERM);
}

}  // namespace

TEST(DisplayLost, TheProgramEndsOnceAndInOrderWithOneLineWhateverNoticesFirst) {
    const Ending bySignal = runAndEnd(QStringLiteral("xcb"), Moment::stickMoving, sendSigterm);
    ASSERT_EQ(bySignal.exitCode, 0);
    ASSERT_FALSE(bySignal.lines.isEmpty());
    ASSERT_EQ(bySignal.lines.first(), kSigterm);
    const QStringList orderlyEnd = bySignal.lines.mid(1);
    ASSERT_TRUE(orderlyEnd.contains(kStickStopped));

    struct Case {
        const char* what;
        QString platform;
    };
    // With Qt elsewhere (as on a Wayland desktop whose XWayland dies), only the program's own connections
    // see the loss.
    const Case cases[] = {{"Qt on the X server too", QStringLiteral("xcb")},
                          {"Qt not on the X server", QStringLiteral("offscreen")}};
    for (const Case& c : cases) {
        for (int run = 0; run < 4; ++run) {
            SCOPED_TRACE(testing::Message() << c.what << ", run " << run);
            const Ending byLoss = runAndEnd(c.platform, Moment::stickMoving, killServer);
            EXPECT_EQ(byLoss.exitCode, 1) << byLoss.lines.join(u'\n').toStdString();
            EXPECT_EQ(byLoss.lines, QStringList{displayLostLine(byLoss.display)} + orderlyEnd)
                << byLoss.lines.join(u'\n').toStdString();
        }
    }
}

// Killed while the window is being shown: Qt's own Xlib connection (its cursors) may be the first to
// notice, or the hot key's registration.
TEST(DisplayLost, AtStartUpTheProgramAlsoEndsOnceWithOneLine) {
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        const Ending byLoss = runAndEnd(QStringLiteral("xcb"), Moment::startUp, killServer);
        EXPECT_EQ(byLoss.exitCode, 1) << byLoss.lines.join(u'\n').toStdString();
        EXPECT_EQ(byLoss.lines.count(displayLostLine(byLoss.display)), 1)
            << byLoss.lines.join(u'\n').toStdString();
        EXPECT_EQ(byLoss.lines.count(kStickStopped), 1);
        EXPECT_LT(byLoss.lines.indexOf(displayLostLine(byLoss.display)), byLoss.lines.indexOf(kStickStopped));
        EXPECT_FALSE(byLoss.lines.join(u'\n').contains(QStringLiteral("X11"))) << "Xlib's or Qt's own line";
    }
}
