#include "support/FakeStatusItemService.h"
#include "support/TestSupport.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using testing_support::CapturedStdout;

namespace {

struct Counters {
    int toggles = 0;
    int showWindows = 0;
    int quits = 0;
};

class MenuBarManagerTest : public ::testing::Test {
protected:
    void setup(bool isEnabled, Counters& counters) {
        manager.setupMenuBar(
            isEnabled, [&counters] { ++counters.toggles; }, [&counters] { ++counters.showWindows; },
            [&counters] { ++counters.quits; });
    }

    // Title, enabled state and key equivalent of every entry ("-" for a separator).
    static QStringList describe(const std::vector<StatusMenuEntry>& menu) {
        QStringList lines;
        for (const StatusMenuEntry& entry : menu) {
            lines << (entry.isSeparator
                          ? QStringLiteral("-")
                          : QStringLiteral("%1|%2|%3")
                                .arg(entry.title, entry.isEnabled ? "on" : "off", entry.keyEquivalent));
        }
        return lines;
    }

    // Chooses the entry titled `title`.
    static void choose(const FakeStatusItemRecord& item, const QString& title) {
        for (const StatusMenuEntry& entry : item.menu) {
            if (!entry.isSeparator && entry.title == title) {
                // A copy, as the real menu's item outlives a rebuild that starts from it.
                const std::function<void()> action = entry.action;
                ASSERT_TRUE(action);
                action();
                return;
            }
        }
        FAIL() << "no entry " << title.toStdString();
    }

    FakeStatusItemService service;
    MenuBarActionHandler handler;
    MenuBarManager manager{service, handler};
};

TEST_F(MenuBarManagerTest, TheMenuShowsTheMappingStateTheToggleAndTheTwoFixedItems) {
    const struct {
        bool isEnabled;
        QStringList menu;
    } cases[] = {
        {true,
         {"✓ Mapping Active|off|", "-", "Disable Mapping|on|t", "-", "Show Window|on|s", "-", "Quit|on|q"}},
        {false,
         {"✗ Mapping Inactive|off|", "-", "Enable Mapping|on|t", "-", "Show Window|on|s", "-", "Quit|on|q"}},
    };
    for (const auto& c : cases) {
        Counters counters;
        setup(c.isEnabled, counters);
        ASSERT_EQ(service.items.size(), 1u);
        EXPECT_EQ(describe(service.items[0]->menu), c.menu);
    }
    EXPECT_EQ(service.items[0]->iconPath, ":/icons/gamecontroller.fill.svg");
    EXPECT_EQ(service.items[0]->toolTip, "Zandrel");
    EXPECT_FALSE(service.items[0]->menu[0].action) << "the status line runs nothing";
}

TEST_F(MenuBarManagerTest, EverySetupRebuildsTheMenuOfTheOneItemWithTheLatestActions) {
    Counters first;
    Counters second;
    setup(false, first);
    setup(true, second);

    ASSERT_EQ(service.items.size(), 1u);
    const FakeStatusItemRecord& item = *service.items[0];
    EXPECT_EQ(item.menuCount, 2);
    EXPECT_EQ(item.menu[2].title, "Disable Mapping");
    choose(item, "Disable Mapping");
    choose(item, "Show Window");
    choose(item, "Quit");
    EXPECT_EQ(first.toggles + first.showWindows + first.quits, 0);
    EXPECT_EQ(second.toggles, 1);
    EXPECT_EQ(second.showWindows, 1);
    EXPECT_EQ(second.quits, 1);
    EXPECT_TRUE(manager.hasStatusItem());
}

TEST_F(MenuBarManagerTest, RemovingForgetsTheItemAndTheNextSetupMakesANewOne) {
    Counters counters;
    setup(false, counters);
    manager.removeMenuBar();
    EXPECT_TRUE(service.items[0]->isRemoved);
    EXPECT_FALSE(manager.hasStatusItem());
    manager.removeMenuBar();  // nothing to remove

    setup(false, counters);
    ASSERT_EQ(service.items.size(), 2u);
    EXPECT_FALSE(service.items[1]->isRemoved);
    EXPECT_EQ(service.items[1]->iconPath, ":/icons/gamecontroller.fill.svg");
    // The actions outlive the item.
    handler.toggleMapping();
    EXPECT_EQ(counters.toggles, 1);
}

TEST_F(MenuBarManagerTest, HidingAndShowingMovesTheWindowOutOfAndBackIntoTheTaskbar) {
    QWidget window;
    manager.setWindow(&window);
    QSignalSpy changes(&manager, &MenuBarManager::isMenuBarModeChanged);

    manager.hideFromDock();
    EXPECT_TRUE(manager.isMenuBarMode());
    manager.showInDock();
    EXPECT_FALSE(manager.isMenuBarMode());

    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_FALSE(changes[1][0].toBool());
    EXPECT_EQ(service.taskbarCalls,
              (std::vector<std::pair<QWidget*, bool>>{{&window, false}, {&window, true}}));
}

TEST_F(MenuBarManagerTest, TheWindowsOwnActionsMayRebuildAndRemoveTheMenuWhileTheyRun) {
    // As the window does: the toggle rebuilds the menu, "Show Window" leaves the mode and removes the item.
    bool isEnabled = false;
    std::function<void()> toggle;
    std::function<void()> showWindow;
    auto rebuild = [&] { manager.setupMenuBar(isEnabled, toggle, showWindow, [] {}); };
    toggle = [&] {
        isEnabled = !isEnabled;
        rebuild();
    };
    showWindow = [&] {
        manager.showInDock();
        manager.removeMenuBar();
    };
    rebuild();
    manager.hideFromDock();

    choose(*service.items[0], "Enable Mapping");
    EXPECT_EQ(service.items[0]->menu[0].title, "✓ Mapping Active");
    choose(*service.items[0], "Disable Mapping");
    EXPECT_EQ(service.items[0]->menu[2].title, "Enable Mapping");
    choose(*service.items[0], "Show Window");
    EXPECT_FALSE(manager.isMenuBarMode());
    EXPECT_FALSE(manager.hasStatusItem());
}

TEST_F(MenuBarManagerTest, WithoutAStatusAreaTheModeIsNotEnteredAndOneLineSaysWhy) {
    service.available = false;
    QWidget window;
    manager.setWindow(&window);
    QSignalSpy changes(&manager, &MenuBarManager::isMenuBarModeChanged);
    CapturedStdout out;
    Counters counters;

    setup(false, counters);
    manager.hideFromDock();

    EXPECT_EQ(out.lines(),
              QStringList{QStringLiteral("⚠️ 桌面没有系统托盘，菜单栏模式未开启")});
    EXPECT_FALSE(manager.isMenuBarMode());
    EXPECT_FALSE(manager.hasStatusItem());
    EXPECT_TRUE(service.items.empty());
    EXPECT_TRUE(service.taskbarCalls.empty()) << "the window stays in the taskbar";
    // A checkbox that already shows the mode as on hears that it is off.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(changes[0][0].toBool());
    // The actions are stored as usual.
    handler.toggleMapping();
    EXPECT_EQ(counters.toggles, 1);
}

// Wayland: no window can ask to leave the task bar. The mode still shows the status item and keeps the
// window; one line says the entry stays.
TEST_F(MenuBarManagerTest, WhereNoWindowCanLeaveTheTaskbarTheModeKeepsTheEntryAndOneLineSaysSo) {
    service.leavesTaskbar = false;
    QWidget window;
    manager.setWindow(&window);
    CapturedStdout out;
    Counters counters;

    setup(false, counters);
    manager.hideFromDock();

    EXPECT_EQ(out.lines(),
              QStringList{QStringLiteral(
                  "💡 这个桌面 (Wayland) 不支持把窗口移出任务栏: 任务栏条目保留, 托盘图标已显示")});
    EXPECT_TRUE(manager.isMenuBarMode());
    EXPECT_TRUE(manager.hasStatusItem());
    manager.showInDock();
    EXPECT_FALSE(manager.isMenuBarMode());
    EXPECT_EQ(out.lines().size(), 1) << "leaving the mode says nothing";
}

}  // namespace
