#include "TrayTestSupport.h"
#include "platform/qt/QtStatusItemService.h"
#include "support/TestSupport.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDateTime>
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

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The test looks at the item as a tray host does: over a bus connection of its own, waiting for answers
// with the event loop running, since the item that answers lives in this process.
QDBusMessage callOnBus(const QDBusMessage& call) {
    static QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tray-host-view");
    return bus.call(call, QDBus::BlockWithGui, 5000);
}

QVariant property(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    const QDBusMessage reply = callOnBus(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments()[0].value<QDBusVariant>().variant();
}

// The items the watcher knows: "service/path" or a bus name, as each item registered itself.
QStringList registeredItems() {
    return property(watcherService, "/StatusNotifierWatcher", watcherService, "RegisteredStatusNotifierItems")
        .toStringList();
}

// One entry of an exported menu (com.canonical.dbusmenu).
struct MenuNode {
    int id = 0;
    QVariantMap properties;
    QList<MenuNode> children;
};

MenuNode readNode(const QDBusArgument& argument) {
    MenuNode node;
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        node.children << readNode(child.variant().value<QDBusArgument>());
    }
    argument.endArray();
    argument.endStructure();
    return node;
}

// A key equivalent as the menu exports it: a list of key chords, each a list of names.
QString shortcutOf(const MenuNode& node) {
    if (!node.properties.contains("shortcut")) {
        return {};
    }
    const QDBusArgument argument = node.properties["shortcut"].value<QDBusArgument>();
    QStringList chords;
    argument.beginArray();
    while (!argument.atEnd()) {
        QStringList keys;
        argument >> keys;
        chords << keys.join('+');
    }
    argument.endArray();
    return chords.join(' ');
}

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

// The status item as the tray host sees it over D-Bus.
struct ExportedItem {
    QString service;
    QString path;

    QString menuPath() const {
        return property(service, path, "org.kde.StatusNotifierItem", "Menu").value<QDBusObjectPath>().path();
    }

    MenuNode layout() const {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, menuPath(), "com.canonical.dbusmenu", "GetLayout");
        call << 0 << -1 << QStringList();
        const QDBusMessage reply = callOnBus(call);
        return reply.arguments().size() == 2 ? readNode(reply.arguments()[1].value<QDBusArgument>())
                                             : MenuNode{};
    }

    // Title, enabled state and key equivalent of every entry ("-" for a separator).
    QStringList describeMenu() const {
        QStringList lines;
        for (const MenuNode& node : layout().children) {
            if (node.properties.value("type").toString() == "separator") {
                lines << "-";
                continue;
            }
            lines << QStringLiteral("%1|%2|%3")
                         .arg(node.properties.value("label").toString(),
                              node.properties.value("enabled", true).toBool() ? "on" : "off",
                              shortcutOf(node));
        }
        return lines;
    }

    // Chooses the entry labelled `label`, as the host does when the user clicks it.
    bool click(const QString& label) const {
        for (const MenuNode& node : layout().children) {
            if (node.properties.value("label").toString() == label) {
                QDBusMessage call =
                    QDBusMessage::createMethodCall(service, menuPath(), "com.canonical.dbusmenu", "Event");
                call << node.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
                     << static_cast<uint>(QDateTime::currentSecsSinceEpoch());
                return callOnBus(call).type() == QDBusMessage::ReplyMessage;
            }
        }
        return false;
    }
};

ExportedItem itemFrom(const QString& registration) {
    const qsizetype slash = registration.indexOf('/');
    if (slash < 0) {
        return {registration, "/StatusNotifierItem"};
    }
    return {registration.left(slash), registration.mid(slash)};
}

// A StatusNotifierItem host: Ayatana's indicator service, which is the watcher and reports a host, as
// the panels of GNOME (with the AppIndicator extension), KDE, Xfce and MATE do.
class SniTrayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host = new HostProcess(
            "/usr/libexec/ayatana-indicator-application/ayatana-indicator-application-service", {});
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no D-Bus session bus (run under dbus-run-session)";
        }
        ASSERT_TRUE(host->isRunning()) << "ayatana-indicator-application is not installed";
        ASSERT_TRUE(waitUntil(
            [] {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService).value();
            },
            10s));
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
    EXPECT_FALSE(
        property(item->service, item->path, "org.kde.StatusNotifierItem", "Id").toString().isEmpty());
    EXPECT_FALSE(pixmapSizes(property(item->service, item->path, "org.kde.StatusNotifierItem", "IconPixmap"))
                     .isEmpty())
        << "the item shows the controller icon";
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
        const QString iconName =
            property(item->service, item->path, "org.kde.StatusNotifierItem", "IconName").toString();
        const QList<QSize> pixmaps =
            pixmapSizes(property(item->service, item->path, "org.kde.StatusNotifierItem", "IconPixmap"));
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
