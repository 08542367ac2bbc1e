// The uinput backend on an X11 session: its pointer moves go through XTest, so they arrive as the exact
// pixels the stick asked for, while keys, clicks and the wheel stay on the device (here a pipe).

#include "platform/uinput/UinputOutput.h"
#include "platform/x11/XTestOutput.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace {

using Point = XKeyReceiver::Point;

class UinputPointerOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_EQ(pipe2(m_fds, O_CLOEXEC | O_NONBLOCK), 0);
        auto pointer = createXTestPointerOutput();
        ASSERT_NE(pointer, nullptr) << "Xvfb is not Xwayland: the pointer output must open";
        output = createUinputStreamOutput(m_fds[1], std::move(pointer));
        receiver.warpPointer({500, 400});
        receiver.settle();
    }
    void TearDown() override {
        output.reset();
        close(m_fds[0]);
        close(m_fds[1]);
    }

    // The event codes written to the device since the last call.
    std::vector<int> writtenCodes() {
        std::vector<int> codes;
        input_event event{};
        while (read(m_fds[0], &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            codes.push_back(event.code);
        }
        return codes;
    }

    XKeyReceiver receiver;
    std::unique_ptr<InputOutput> output;

private:
    int m_fds[2] = {-1, -1};
};

TEST_F(UinputPointerOnX11, EachStepMovesThePointerByExactlyItsPixels) {
    // Full tilt at the slider's ends and default, and the slow steps that acceleration would shrink.
    struct Step {
        int dx;
        int dy;
    };
    const Step steps[] = {{15, -15}, {30, 0}, {5, 5}, {1, 0}, {0, -1}, {-30, 30}, {-15, -15}, {-1, 1}};
    Point expected = receiver.pointer();
    for (const Step& step : steps) {
        ASSERT_TRUE(output->movePointerBy(step.dx, step.dy));
        expected = {expected.x + step.dx, expected.y + step.dy};
        // The move has taken effect by the time the call returns: a click written next lands there.
        EXPECT_EQ(receiver.pointer(), expected) << step.dx << "," << step.dy;
    }
    EXPECT_TRUE(writtenCodes().empty()) << "a relative motion event reached the device";
}

TEST_F(UinputPointerOnX11, ClicksAndTheWheelStayOnTheDevice) {
    const Point at = receiver.pointer();
    receiver.clear();
    ASSERT_TRUE(output->post(MouseButton::left, Press::down));
    ASSERT_TRUE(output->post(MouseButton::left, Press::up));
    output->scrollByPixels(3, 0);
    EXPECT_EQ(writtenCodes(),
              (std::vector<int>{BTN_LEFT, SYN_REPORT, BTN_LEFT, SYN_REPORT, REL_WHEEL_HI_RES, SYN_REPORT}));
    receiver.settle();
    EXPECT_TRUE(receiver.events(XKeyReceiver::Type::buttonPress).empty());
    EXPECT_EQ(receiver.pointer(), at);
}

// Xwayland's XTest moves the pointer only among X clients, so beside uinput the pointer output refuses
// it, while XTest as the only backend still opens there (it reaches X windows).
TEST(XTestPointerOutput, IsRefusedOnXwayland) {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty()) {
        GTEST_SKIP() << "weston or Xwayland is not installed";
    }
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcess weston;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("DISPLAY"));
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                            QStringLiteral("--socket=zandrel-pointer-test"),
                                            QStringLiteral("--xwayland"), QStringLiteral("--idle-time=0")});
    ASSERT_TRUE(weston.waitForStarted());
    // weston says "xserver listening on display :N" once Xwayland's socket is there.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:[0-9]+)"));
    QByteArray log;
    QString display;
    testing_support::waitUntil(
        [&] {
            log += weston.readAll();
            const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(log));
            display = match.hasMatch() ? match.captured(1) : QString();
            return !display.isEmpty();
        },
        std::chrono::seconds(20));
    ASSERT_FALSE(display.isEmpty()) << log.toStdString();

    const QByteArray saved = qgetenv("DISPLAY");
    setenv("DISPLAY", display.toLocal8Bit().constData(), 1);
    const bool pointerOpened = createXTestPointerOutput() != nullptr;
    const bool xtestOpened = createXTestOutput() != nullptr;
    setenv("DISPLAY", saved.constData(), 1);
    weston.terminate();
    weston.waitForFinished();
    EXPECT_FALSE(pointerOpened) << "the pointer output opened on Xwayland " << display.toStdString();
    EXPECT_TRUE(xtestOpened) << "XTest did not open on Xwayland " << display.toStdString();
}

}  // namespace
