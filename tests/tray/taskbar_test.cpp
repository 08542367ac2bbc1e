#include "TrayTestSupport.h"
#include "platform/qt/QtStatusItemService.h"
#include "support/TestSupport.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"

#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

const QString skipTaskbar = QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR");

// Menu-bar mode on a desktop with a window manager (openbox) and a tray (trayer): the window leaves the
// task bar and comes back, staying open.
class TaskbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(hasWindowManager()) << "another window manager runs on this display";
        windowManager = std::make_unique<HostProcess>(QStringLiteral("openbox"), QStringList{"--sm-disable"});
        tray = std::make_unique<HostProcess>(QStringLiteral("trayer"), QStringList{});
        ASSERT_TRUE(waitUntil(hasWindowManager, 30s)) << "openbox did not start";
        ASSERT_TRUE(waitUntil(managesNewWindows, 30s)) << "openbox manages no window";
        ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30s));
        window.resize(300, 200);
        manager.setWindow(&window);
    }

    void TearDown() override {
        // The window manager leaves first, so no window of its is left on the display.
        tray.reset();
        windowManager.reset();
        waitUntil([] { return !hasWindowManager(); }, 5s);
    }

    // The window manager manages the window: it has mapped it in its frame and set its state.
    bool isManaged() const { return window.isVisible() && placeOf(window.winId()).isEmbedded; }

    QStringList state() const { return netWmState(window.winId()); }

    std::unique_ptr<HostProcess> windowManager;
    std::unique_ptr<HostProcess> tray;
    std::unique_ptr<StatusItemService> service = createQtStatusItemService();
    MenuBarActionHandler handler;
    MenuBarManager manager{*service, handler};
    QWidget window;
};

TEST_F(TaskbarTest, AShownWindowLeavesTheTaskbarAndComesBackWithoutClosing) {
    window.show();
    ASSERT_TRUE(waitUntil([&] { return isManaged(); }, 30s));
    ASSERT_FALSE(state().contains(skipTaskbar));

    manager.setupMenuBar(
        false, [] {}, [] {}, [] {});
    manager.hideFromDock();
    EXPECT_TRUE(manager.isMenuBarMode());
    EXPECT_TRUE(waitUntil([&] { return state().contains(skipTaskbar); })) << state().join(' ').toStdString();
    EXPECT_TRUE(isManaged()) << "the window stays open";

    manager.showInDock();
    manager.removeMenuBar();
    EXPECT_FALSE(manager.isMenuBarMode());
    EXPECT_TRUE(waitUntil([&] { return !state().contains(skipTaskbar); })) << state().join(' ').toStdString();
    EXPECT_TRUE(isManaged());
}

TEST_F(TaskbarTest, AWindowHiddenFromTheTaskbarBeforeItIsShownAppearsWithoutAnEntry) {
    manager.setupMenuBar(
        false, [] {}, [] {}, [] {});
    manager.hideFromDock();
    window.show();
    ASSERT_TRUE(waitUntil([&] { return isManaged(); }, 30s));
    EXPECT_TRUE(waitUntil([&] { return state().contains(skipTaskbar); })) << state().join(' ').toStdString();

    manager.showInDock();
    EXPECT_TRUE(waitUntil([&] { return !state().contains(skipTaskbar); })) << state().join(' ').toStdString();
}

}  // namespace
