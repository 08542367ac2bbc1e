#include "app/InputOutputChoice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <unistd.h>
#include <cstdlib>

namespace {

using testing_support::CapturedStdout;

class InputOutputChoice : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/dev/uinput", W_OK) == 0) {
            GTEST_SKIP() << "/dev/uinput is writable here, so uinput is always chosen";
        }
        ASSERT_FALSE(m_display.isEmpty()) << "DISPLAY is not set";
    }
    void TearDown() override { setenv("DISPLAY", m_display.constData(), 1); }

    QByteArray m_display = qgetenv("DISPLAY");
};

TEST_F(InputOutputChoice, WithoutUinputAnXDisplayWithXTestIsChosen) {
    CapturedStdout captured;
    const auto output = chooseInputOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->name(), "XTest");
    EXPECT_TRUE(output->isTrusted(true));
    const QStringList lines = captured.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("⚠️  uinput 不可用: /dev/uinput: ")))
        << lines[0].toStdString();
    EXPECT_EQ(
        lines[1],
        QStringLiteral("🖥️  输入输出: XTest (X 显示 %1)").arg(QString::fromLocal8Bit(m_display)));
}

// On a Wayland desktop the X display is XWayland (Xvfb stands in for it here): XTest still posts, but the
// line says that only X11 windows receive it and why uinput is not there, and the backend says so too.
TEST_F(InputOutputChoice, OnWaylandXTestIsChosenWithItsLimitAndTheReasonForNoUinput) {
    CapturedStdout captured;
    const auto output = chooseInputOutput(DesktopSession::wayland);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->name(), "XTest");
    EXPECT_TRUE(output->isTrusted(false));
    EXPECT_EQ(output->reach(), InputReach::x11WindowsOnly);
    const QStringList lines = captured.lines();
    ASSERT_EQ(lines.size(), 2);
    const QString reason = lines[0].mid(QStringLiteral("⚠️  uinput 不可用: ").size());
    EXPECT_TRUE(reason.startsWith(QStringLiteral("/dev/uinput: "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1],
              QStringLiteral(
                  "🖥️  输入输出: XTest (XWayland 显示 %1: 按键只送达 X11 (XWayland) 窗口, "
                  "原生 Wayland 窗口收不到; uinput 不可用: %2)")
                  .arg(QString::fromLocal8Bit(m_display), reason));
}

TEST_F(InputOutputChoice, OnX11XTestReachesEveryWindow) {
    CapturedStdout captured;
    EXPECT_EQ(chooseInputOutput(DesktopSession::x11)->reach(), InputReach::everyWindow);
}

TEST_F(InputOutputChoice, WithNeitherNothingIsTrustedOrPosted) {
    setenv("DISPLAY", ":9999", 1);  // no server there
    CapturedStdout captured;
    const auto output = chooseInputOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->name(), "none");
    EXPECT_FALSE(output->isTrusted(true));
    EXPECT_FALSE(output->isTrusted(false));
    EXPECT_FALSE(output->post(KeyboardKey::a, Press::down));
    EXPECT_FALSE(output->post(KeyboardKey::a, Press::up));
    EXPECT_FALSE(output->movePointerBy(1, 1));
    EXPECT_FALSE(output->post(MouseButton::left, Press::down));
    output->scrollByPixels(100, 100);
    const QStringList lines = captured.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("🖥️  输入输出: none (")))
        << lines[1].toStdString();
}

}  // namespace
