// `zandrel --menu-bar`, the start that autostart uses, as a user's desktop sees it: with a tray host and a
// window manager the program starts with MENU_BAR_MODE ticked (its window out of the task bar, its icon in
// the tray) and `zandrel --show` brings the window back; without a tray host the window opens as usual and
// the line says why; without the option the mode stays off. Closing the window (Alt+F4, through the
// window manager) hides it to the tray in menu-bar mode and ends the program outside it.
#include "TrayTestSupport.h"
#include "support/ProgramProcess.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/keysym.h>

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
    bool isRunning() const { return m_program.isRunning(); }
    bool waitForExit() { return m_program.waitForExit(20s); }
    int exitCode() const { return m_program.exitCode(); }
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
    ProgramProcess m_program;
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
        ASSERT_TRUE(waitUntil(managesNewWindows, 30s)) << "openbox manages no window";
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

// Alt+F4, the window manager's close, once the window has the focus (out of the task bar it opens
// without it; the test activates it as a user would by clicking it).
void closeWithAltF4(const Program& program) {
    requestActivation(program.mainWindow());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == program.mainWindow(); }, 10s))
        << "the window never had the focus";
    typeChord({XK_Alt_L, XK_F4});
}

TEST_F(MenuBarStartWithTray, InMenuBarModeClosingHidesTheWindowToTheTray) {
    Program program;
    ASSERT_TRUE(program.start({QStringLiteral("--menu-bar")})) << qPrintable(program.output());
    ASSERT_TRUE(waitUntil([&] { return program.trayIcons() == 1; }, 30s));

    closeWithAltF4(program);
    EXPECT_TRUE(waitUntil([&] { return !program.isShown(); })) << "the window should go";
    testing_support::processEventsFor(500ms);
    EXPECT_TRUE(program.isRunning()) << qPrintable(program.output());
    EXPECT_EQ(program.trayIcons(), 1) << "the icon stays";

    // The tray's Show Window, as the control interface's --show runs it.
    EXPECT_EQ(zandrel({QStringLiteral("--show")}), 0);
    EXPECT_TRUE(waitUntil([&] { return program.isShown(); }));
    EXPECT_TRUE(waitUntil([&] { return program.trayIcons() == 0; })) << "the icon leaves with the mode";

    closeWithAltF4(program);
    EXPECT_TRUE(program.waitForExit()) << "out of the mode, closing quits";
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(MenuBarStartWithTray, OutsideMenuBarModeClosingQuits) {
    Program program;
    ASSERT_TRUE(program.start({})) << qPrintable(program.output());
    closeWithAltF4(program);
    EXPECT_TRUE(program.waitForExit()) << qPrintable(program.output());
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
