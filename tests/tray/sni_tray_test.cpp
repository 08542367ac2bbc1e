#include "SniHostView.h"
#include "TrayTestSupport.h"
#include "platform/qt/QtStatusItemService.h"
#include "support/TestSupport.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSize>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// The sizes of the pictures of an item's IconPixmap (a list of width, height and ARGB bytes).
QList<QSize> pixmapSizes(const QVariant& value) {
    QList<QSize> sizes;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
        if (bytes.size() == width * height * 4) {
            sizes << QSize(width, height);
        }
    }
    argument.endArray();
    return sizes;
}

// A StatusNotifierItem host (kSniHostProgram).
class SniTrayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostProcess(kSniHostProgram, {}); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no D-Bus session bus (run under dbus-run-session)";
        }
        ASSERT_TRUE(host->isRunning()) << "ayatana-indicator-application is not installed";
        ASSERT_TRUE(waitUntil(hasSniWatcher, 10s));
        // Qt decides once whether the tray is on D-Bus, at its first question: only now is it asked.
        ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void setup(bool isEnabled, int& toggles) {
        manager.setupMenuBar(
            isEnabled, [&toggles] { ++toggles; }, [] {}, [] {});
    }

    // The one registered item of this process.
    static std::optional<ExportedItem> exportedItem() {
        std::optional<ExportedItem> item;
        waitUntil(
            [&] {
                const QStringList items = registeredItems();
                item = items.size() == 1 ? std::optional(itemFrom(items[0])) : std::nullopt;
                return item && !item->menuPath().isEmpty() && !item->layout().children.isEmpty();
            },
            10s);
        return item;
    }

    static inline HostProcess* host = nullptr;
    std::unique_ptr<StatusItemService> service = createQtStatusItemService();
    MenuBarActionHandler handler;
    MenuBarManager manager{*service, handler};
};

TEST_F(SniTrayTest, TheHostSeesOneItemWhoseMenuRunsTheLatestToggle) {
    int first = 0;
    int second = 0;
    setup(true, first);
    setup(false, second);

    const std::optional<ExportedItem> item = exportedItem();
    ASSERT_TRUE(item) << registeredItems().join(' ').toStdString();
    EXPECT_FALSE(item->property("Id").toString().isEmpty());
    EXPECT_FALSE(pixmapSizes(item->property("IconPixmap")).isEmpty()) << "the item shows the controller icon";
    EXPECT_EQ(item->describeMenu().join(", ").toStdString(),
              "✗ Mapping Inactive|off|, -, Enable Mapping|on|Control+T, -, Show Window|on|Control+S, -, "
              "Quit|on|Control+Q");

    ASSERT_TRUE(item->click("Enable Mapping"));
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    processEventsFor(100ms);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    setup(true, second);
    EXPECT_TRUE(waitUntil([&] { return item->describeMenu().value(0) == "✓ Mapping Active|off|"; }))
        << item->describeMenu().join(", ").toStdString();
    EXPECT_EQ(registeredItems().size(), 1);
}

// The symbolic icon installed with the program reaches the host by name, so that the desktop draws it from
// its icon theme in its panel's colours; where the theme does not have it (the build tree, an unusual
// prefix), the host gets the compiled-in controller as pictures.
TEST_F(SniTrayTest, TheItemNamesTheInstalledSymbolicIconElseSendsTheCompiledInOne) {
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QTemporaryDir withIcon;
    QTemporaryDir withoutIcon;
    const QString apps = withIcon.filePath("hicolor/symbolic/apps");
    ASSERT_TRUE(QDir().mkpath(apps));
    ASSERT_TRUE(QFile::copy(ZANDREL_SYMBOLIC_ICON, apps + "/org.zandrel.Zandrel-symbolic.svg"));
    for (const QTemporaryDir* icons : {&withIcon, &withoutIcon}) {
        QFile::copy("/usr/share/icons/hicolor/index.theme", icons->filePath("hicolor/index.theme"));
    }
    ASSERT_TRUE(QFile::exists(withIcon.filePath("hicolor/index.theme")))
        << "hicolor-icon-theme is not installed";

    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        QIcon::setThemeSearchPaths({installed ? withIcon.path() : withoutIcon.path()});
        int toggles = 0;
        setup(false, toggles);
        const std::optional<ExportedItem> item = exportedItem();
        ASSERT_TRUE(item);
        const QString iconName = item->property("IconName").toString();
        const QList<QSize> pixmaps = pixmapSizes(item->property("IconPixmap"));
        if (installed) {
            EXPECT_EQ(iconName.toStdString(), "org.zandrel.Zandrel-symbolic");
        } else {
            EXPECT_NE(iconName.toStdString(), "org.zandrel.Zandrel-symbolic");
            EXPECT_FALSE(pixmaps.isEmpty());
        }
        manager.removeMenuBar();
        ASSERT_TRUE(waitUntil([] { return registeredItems().isEmpty(); }));
    }
    QIcon::setThemeSearchPaths(searchPaths);
}

TEST_F(SniTrayTest, RemovingTheItemUnregistersItAndTheNextSetupRegistersANewOne) {
    int toggles = 0;
    setup(false, toggles);
    const std::optional<ExportedItem> first = exportedItem();
    ASSERT_TRUE(first);

    manager.removeMenuBar();
    EXPECT_TRUE(waitUntil([] { return registeredItems().isEmpty(); }))
        << registeredItems().join(' ').toStdString();

    setup(false, toggles);
    const std::optional<ExportedItem> second = exportedItem();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->describeMenu().size(), 7);
}

}  // namespace
