// `zandrel --menu-bar`, the start that autostart uses, as a user's desktop sees it: with a tray host (an
// XEmbed tray or a StatusNotifierItem host) and a window manager the program starts with MENU_BAR_MODE ticked
// (its window out of the task bar, its icon in the tray) and `zandrel --show` brings the window back; without
// a tray host the window opens as usual and the line says why; without the option the mode stays off. Closing
// the window (Alt+F4, through the window manager) hides it to the tray in menu-bar mode, where the icon stays
// and the tray's Show Window brings it back, and ends the program outside it.
#include "SniHostView.h"
#include "TrayTestSupport.h"
#include "support/ProgramProcess.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>
#include <functional>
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

// A tray host, and how the test sees the program's icon in it and chooses the tray's Show Window.
struct TrayHost {
    const char* name;
    QString program;  // started without arguments
    std::function<bool()> isUp;
    std::function<int(const Program&)> icons;
    std::function<bool(const Program&)> showWindow;
};

const TrayHost kTrayHosts[] = {
    // trayer, an XEmbed tray: the icon is a window it takes in. Its icon has no menu a test can reach, so
    // Show Window runs as the control interface's --show runs it.
    {"XEmbed", QStringLiteral("trayer"), [] { return true; },
     [](const Program& program) { return program.trayIcons(); },
     [](const Program&) { return zandrel({QStringLiteral("--show")}) == 0; }},
    // A StatusNotifierItem host: the icon is an item registered with the watcher, and its menu's Show
    // Window is clicked over D-Bus as the host's panel does.
    {"StatusNotifierItem", kSniHostProgram, hasSniWatcher,
     [](const Program&) { return static_cast<int>(registeredItems().size()); },
     [](const Program&) {
         const QStringList items = registeredItems();
         return items.size() == 1 && itemFrom(items[0]).click(QStringLiteral("Show Window"));
     }},
};

// With openbox (the window manager that keeps the task-bar state) and a tray host of each kind.
class MenuBarStartWithTray : public ::testing::TestWithParam<TrayHost> {
protected:
    void SetUp() override {
        ASSERT_FALSE(hasWindowManager()) << "another window manager runs on this display";
        windowManager = std::make_unique<HostProcess>(QStringLiteral("openbox"), QStringList{"--sm-disable"});
        tray = std::make_unique<HostProcess>(host().program, QStringList{});
        ASSERT_TRUE(waitUntil(hasWindowManager, 30s)) << "openbox did not start";
        ASSERT_TRUE(waitUntil(managesNewWindows, 30s)) << "openbox manages no window";
        ASSERT_TRUE(tray->isRunning()) << qPrintable(host().program) << " is not installed";
        ASSERT_TRUE(waitUntil(host().isUp, 30s)) << qPrintable(host().program) << " did not start";
    }
    void TearDown() override {
        tray.reset();
        windowManager.reset();
        waitUntil([] { return !hasWindowManager(); }, 5s);
    }

    const TrayHost& host() const { return GetParam(); }
    int icons(const Program& program) const { return host().icons(program); }

    std::unique_ptr<HostProcess> windowManager;
    std::unique_ptr<HostProcess> tray;
};

INSTANTIATE_TEST_SUITE_P(Hosts, MenuBarStartWithTray, ::testing::ValuesIn(kTrayHosts),
                         [](const ::testing::TestParamInfo<TrayHost>& info) { return info.param.name; });

TEST_P(MenuBarStartWithTray, TheModeIsTickedAtStartAndShowBringsTheWindowBack) {
    Program program;
    ASSERT_TRUE(program.start({QStringLiteral("--menu-bar")})) << qPrintable(program.output());
    EXPECT_FALSE(program.output().contains(kNoTrayLine)) << qPrintable(program.output());
    EXPECT_TRUE(waitUntil([&] { return program.state().contains(kSkipTaskbar); }))
        << program.state().join(' ').toStdString();
    EXPECT_TRUE(program.isShown()) << "the window stays open, out of the task bar";
    EXPECT_TRUE(waitUntil([&] { return icons(program) == 1; }, 30s));

    EXPECT_EQ(zandrel({QStringLiteral("--show")}), 0);
    EXPECT_TRUE(waitUntil([&] { return !program.state().contains(kSkipTaskbar); }))
        << program.state().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return icons(program) == 0; })) << "the icon leaves with the mode";
    EXPECT_TRUE(program.isShown());
}

TEST_P(MenuBarStartWithTray, WithoutTheOptionTheModeStaysOff) {
    Program program;
    ASSERT_TRUE(program.start({})) << qPrintable(program.output());
    testing_support::processEventsFor(500ms);
    EXPECT_FALSE(program.state().contains(kSkipTaskbar)) << program.state().join(' ').toStdString();
    EXPECT_EQ(icons(program), 0);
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

TEST_P(MenuBarStartWithTray, InMenuBarModeClosingHidesTheWindowToTheTray) {
    Program program;
    ASSERT_TRUE(program.start({QStringLiteral("--menu-bar")})) << qPrintable(program.output());
    ASSERT_TRUE(waitUntil([&] { return icons(program) == 1; }, 30s));

    closeWithAltF4(program);
    EXPECT_TRUE(waitUntil([&] { return !program.isShown(); })) << "the window should go";
    testing_support::processEventsFor(500ms);
    EXPECT_TRUE(program.isRunning()) << qPrintable(program.output());
    EXPECT_EQ(icons(program), 1) << "the icon stays";

    EXPECT_TRUE(host().showWindow(program)) << "the tray's Show Window";
    EXPECT_TRUE(waitUntil([&] { return program.isShown(); }));
    EXPECT_TRUE(waitUntil([&] { return icons(program) == 0; })) << "the icon leaves with the mode";

    closeWithAltF4(program);
    EXPECT_TRUE(program.waitForExit()) << "out of the mode, closing quits";
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_P(MenuBarStartWithTray, OutsideMenuBarModeClosingQuits) {
    Program program;
    ASSERT_TRUE(program.start({})) << qPrintable(program.output());
    closeWithAltF4(program);
    EXPECT_TRUE(program.waitForExit()) << qPrintable(program.output());
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
