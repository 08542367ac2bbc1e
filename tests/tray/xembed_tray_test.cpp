#include "TrayTestSupport.h"
#include "platform/qt/QtStatusItemService.h"
#include "support/TestSupport.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// The program's shown tray icons.
QList<QSystemTrayIcon*> shownIcons() {
    QList<QSystemTrayIcon*> shown;
    for (QSystemTrayIcon* icon : qApp->findChildren<QSystemTrayIcon*>(Qt::FindDirectChildrenOnly)) {
        if (icon->isVisible()) {
            shown << icon;
        }
    }
    return shown;
}

// Title, enabled state and shortcut of every entry ("-" for a separator).
QStringList describe(const QMenu& menu) {
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        lines << (action->isSeparator() ? QStringLiteral("-")
                                        : QStringLiteral("%1|%2|%3")
                                              .arg(action->text(), action->isEnabled() ? "on" : "off",
                                                   action->shortcut().toString()));
    }
    return lines;
}

QAction* actionTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

class XEmbedTrayTest : public ::testing::Test {
protected:
    struct Counters {
        int toggles = 0;
        int showWindows = 0;
        int quits = 0;
    };

    void setup(bool isEnabled, Counters& counters) {
        manager.setupMenuBar(
            isEnabled, [&counters] { ++counters.toggles; }, [&counters] { ++counters.showWindows; },
            [&counters] { ++counters.quits; });
    }

    // Starts trayer, an XEmbed system tray, and waits until Qt sees it.
    void startTray() {
        tray = std::make_unique<HostProcess>(QStringLiteral("trayer"), QStringList{});
        ASSERT_TRUE(tray->isRunning()) << "trayer is not installed";
        ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30s));
    }

    // The one icon the tray has embedded, and its centre on the screen.
    static std::optional<QPoint> embeddedIcon() {
        std::optional<QPoint> center;
        waitUntil(
            [&] {
                const QList<QWidget*> windows = iconWindows();
                // Embedded and shown by the tray, and drawn by Qt: it then takes clicks.
                const bool isDrawn = windows.size() == 1 && windows[0]->windowHandle()->isExposed();
                const WindowPlace place = isDrawn ? placeOf(windows[0]->winId()) : WindowPlace{};
                center = place.isEmbedded ? std::optional(place.center) : std::nullopt;
                return center.has_value();
            },
            10s);
        return center;
    }

    // Qt's windows that show tray icons in an XEmbed tray.
    static QList<QWidget*> iconWindows() {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
                widget->isVisible()) {
                windows << widget;
            }
        }
        return windows;
    }

    std::unique_ptr<StatusItemService> service = createQtStatusItemService();
    MenuBarActionHandler handler;
    MenuBarManager manager{*service, handler};
    std::unique_ptr<HostProcess> tray;
};

TEST_F(XEmbedTrayTest, WithoutATrayTheModeStaysOffAndOneLineSaysWhy) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "a tray is already running on this display";
    }
    QWidget window;
    window.show();
    manager.setWindow(&window);
    CapturedStdout out;
    Counters counters;

    setup(false, counters);
    manager.hideFromDock();

    EXPECT_EQ(out.lines(),
              QStringList{QStringLiteral("⚠️ 桌面没有系统托盘，菜单栏模式未开启")});
    EXPECT_FALSE(manager.isMenuBarMode());
    EXPECT_FALSE(manager.hasStatusItem());
    EXPECT_TRUE(shownIcons().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(XEmbedTrayTest, TheTrayShowsOneItemWhoseMenuRunsTheLatestActions) {
    startTray();
    Counters first;
    Counters second;
    setup(true, first);
    setup(false, second);

    const std::optional<QPoint> center = embeddedIcon();
    ASSERT_TRUE(center) << "the tray did not embed exactly one icon";
    ASSERT_EQ(shownIcons().size(), 1);
    QSystemTrayIcon* icon = shownIcons()[0];
    EXPECT_EQ(icon->toolTip(), "Zandrel");
    const QImage picture = icon->icon().pixmap(22).toImage();
    ASSERT_FALSE(picture.isNull()) << "the controller icon did not load";
    EXPECT_GT(qAlpha(picture.pixel(11, 11)), 0) << "the icon's middle is drawn";

    // The right button opens the menu at the icon, as the tray passes the click on.
    QPointer<QMenu> menu = icon->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(describe(*menu), (QStringList{"✗ Mapping Inactive|off|", "-", "Enable Mapping|on|Ctrl+T", "-",
                                            "Show Window|on|Ctrl+S", "-", "Quit|on|Ctrl+Q"}));
    clickAt(*center, 3);
    ASSERT_TRUE(waitUntil([&] { return menu && menu->isVisible(); }, 30s));
    QAction* enable = actionTitled(*menu, "Enable Mapping");
    clickAt(menu->mapToGlobal(menu->actionGeometry(enable).center()), 1);
    ASSERT_TRUE(waitUntil([&] { return second.toggles == 1; }));
    processEventsFor(100ms);
    EXPECT_EQ(second.toggles, 1);
    EXPECT_EQ(first.toggles, 0);
    EXPECT_FALSE(menu->isVisible());

    // The state line follows the latest setup.
    setup(true, second);
    ASSERT_EQ(shownIcons().size(), 1);
    EXPECT_EQ(shownIcons()[0], icon);
    EXPECT_EQ(describe(*icon->contextMenu()).mid(0, 3),
              (QStringList{"✓ Mapping Active|off|", "-", "Disable Mapping|on|Ctrl+T"}));
}

TEST_F(XEmbedTrayTest, AClickOnTheIconOpensTheMenuAndItsKeyEquivalentsWork) {
    startTray();
    Counters counters;
    setup(false, counters);
    const std::optional<QPoint> center = embeddedIcon();
    ASSERT_TRUE(center);

    clickAt(*center, 1);
    QMenu* menu = shownIcons()[0]->contextMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, 30s));
    typeChord({XK_Control_L, XK_s});
    EXPECT_TRUE(waitUntil([&] { return counters.showWindows == 1; }));
}

TEST_F(XEmbedTrayTest, RemovingTheItemTakesItOutOfTheTrayAndTheNextSetupEmbedsANewOne) {
    startTray();
    Counters counters;
    setup(false, counters);
    ASSERT_TRUE(embeddedIcon());
    QPointer<QSystemTrayIcon> first = shownIcons()[0];

    manager.removeMenuBar();
    EXPECT_FALSE(manager.hasStatusItem());
    EXPECT_TRUE(shownIcons().isEmpty());
    EXPECT_TRUE(waitUntil([] { return iconWindows().isEmpty(); })) << "the tray still shows the icon";
    // Deleted once control is back in an event loop (the test runs none of its own).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    setup(false, counters);
    ASSERT_TRUE(embeddedIcon());
    EXPECT_EQ(describe(*shownIcons()[0]->contextMenu()).size(), 7);
}

}  // namespace
