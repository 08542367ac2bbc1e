// `zandrel --menu-bar`, the start that autostart uses, as a user's desktop sees it: with a tray host and a
// window manager the program starts with MENU_BAR_MODE ticked (its window out of the task bar, its icon in
// the tray) and `zandrel --show` brings the window back; without a tray host the window opens as usual and
// the line says why; without the option the mode stays off.
#include "TrayTestSupport.h"
#include "support/HostileProgram.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

const QString kSkipTaskbar = QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR");
const QString kNoTrayLine = QStringLiteral("⚠️ 桌面没有系统托盘，菜单栏模式未开启");
const QString kWindowShown = QStringLiteral("热键");  // the hot-key line follows the window's first show

// The program, started as a user starts it, on this test's display and bus.
class Program {
public:
    Program() : m_program(QStringLiteral(ZANDREL_PROGRAM), m_home.path()) {
        m_program.environment().remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    ~Program() {
        m_program.signal(SIGTERM);
        m_program.waitForExit(20s);
    }
    bool start(const QStringList& arguments) {
        return m_program.start(arguments) && m_program.waitForOutput(kWindowShown, 30s) &&
               waitUntil([&] { return mainWindow() != 0; }, 10s);
    }
    QString output() { return m_program.output(); }
    unsigned long mainWindow() const { return mainWindowOf(m_program.pid()); }
    QStringList state() const { return netWmState(mainWindow()); }
    bool isShown() const {
        for (const ProgramWindow& window : windowsOfProcess(m_program.pid())) {
            if (window.id == mainWindow()) {
                return window.isViewable;
            }
        }
        return false;
    }
    // Its viewable windows other than the main one that a host has taken in: the tray icon.
    int trayIcons() const {
        int icons = 0;
        for (const ProgramWindow& window : windowsOfProcess(m_program.pid())) {
            icons += window.id != mainWindow() && window.isViewable && !window.isChildOfRoot ? 1 : 0;
        }
        return icons;
    }

private:
    QTemporaryDir m_home;
    HostileProgram m_program;
};

int zandrel(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral(ZANDREL_PROGRAM), arguments);
}

TEST(MenuBarStart, WithoutATrayHostTheWindowOpensAsUsualAndTheLineSaysWhy) {
    ASSERT_FALSE(hasWindowManager()) << "this display should be bare";
    Program program;
    ASSERT_TRUE(program.start({QStringLiteral("--menu-bar")})) << qPrintable(program.output());
    EXPECT_TRUE(program.output().contains(kNoTrayLine)) << qPrintable(program.output());
    EXPECT_TRUE(program.isShown());
    EXPECT_FALSE(program.state().contains(kSkipTaskbar)) << program.state().join(' ').toStdString();
    EXPECT_EQ(program.trayIcons(), 0);
}

// With openbox (the window manager that keeps the task-bar state) and trayer (an XEmbed tray).
class MenuBarStartWithTray : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(hasWindowManager()) << "another window manager runs on this display";
        windowManager = std::make_unique<HostProcess>(QStringLiteral("openbox"), QStringList{"--sm-disable"});
        tray = std::make_unique<HostProcess>(QStringLiteral("trayer"), QStringList{});
        ASSERT_TRUE(waitUntil(hasWindowManager, 30s)) << "openbox did not start";
        ASSERT_TRUE(tray->isRunning()) << "trayer is not installed";
    }
    void TearDown() override {
        tray.reset();
        windowManager.reset();
        waitUntil([] { return !hasWindowManager(); }, 5s);
    }

    std::unique_ptr<HostProcess> windowManager;
    std::unique_ptr<HostProcess> tray;
};

TEST_F(MenuBarStartWithTray, TheModeIsTickedAtStartAndShowBringsTheWindowBack) {
    Program program;
    ASSERT_TRUE(program.start({QStringLiteral("--menu-bar")})) << qPrintable(program.output());
    EXPECT_FALSE(program.output().contains(kNoTrayLine)) << qPrintable(program.output());
    EXPECT_TRUE(waitUntil([&] { return program.state().contains(kSkipTaskbar); }))
        << program.state().join(' ').toStdString();
    EXPECT_TRUE(program.isShown()) << "the window stays open, out of the task bar";
    EXPECT_TRUE(waitUntil([&] { return program.trayIcons() == 1; }, 30s));

    EXPECT_EQ(zandrel({QStringLiteral("--show")}), 0);
    EXPECT_TRUE(waitUntil([&] { return !program.state().contains(kSkipTaskbar); }))
        << program.state().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return program.trayIcons() == 0; })) << "the icon leaves with the mode";
    EXPECT_TRUE(program.isShown());
}

TEST_F(MenuBarStartWithTray, WithoutTheOptionTheModeStaysOff) {
    Program program;
    ASSERT_TRUE(program.start({})) << qPrintable(program.output());
    testing_support::processEventsFor(500ms);
    EXPECT_FALSE(program.state().contains(kSkipTaskbar)) << program.state().join(' ').toStdString();
    EXPECT_EQ(program.trayIcons(), 0);
    EXPECT_TRUE(program.isShown());
}

}  // namespace
