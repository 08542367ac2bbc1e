// The control interface as another process on the session bus sees it, with the program's objects wired
// over fakes: each method runs the window's own handler (so the status menu and the log follow), and
// Enabled and Controller are announced with PropertiesChanged whatever changed them.
#include "app/ControlInterface.h"
#include "app/ControlService.h"
#include "support/ObjectGraphFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// What the caller's connection heard: every PropertiesChanged of the interface, as (name, value).
class PropertiesWatcher : public QObject {
    Q_OBJECT

public:
    QList<QPair<QString, QVariant>> changes;

public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface != control_interface::interfaceName()) {
            return;
        }
        for (auto it = changed.begin(); it != changed.end(); ++it) {
            changes.append({it.key(), it.value()});
        }
    }
};

class ControlServiceTest : public ObjectGraphFixture {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no D-Bus session bus (run under dbus-run-session)";
        }
        menuBar.setWindow(&window);
        service = std::make_unique<ControlService>(model, manager);
        ASSERT_TRUE(caller.connect(
            QDBusConnection::sessionBus().baseService(), control_interface::objectPath(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &watcher,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    }

    // A call from the caller's connection; the answer comes from this process, so the wait runs the loop.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), control_interface::objectPath(), interface, method);
        message.setArguments(arguments);
        // Generous: a 10 MB value crosses the bus and is checked under AddressSanitizer, on a loaded machine.
        return caller.call(message, QDBus::BlockWithGui, 120000);
    }
    QDBusMessage callControl(const QString& method, const QVariantList& arguments = {}) {
        return call(control_interface::interfaceName(), method, arguments);
    }
    QVariant property(const QString& name) {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {control_interface::interfaceName(), name});
        return reply.arguments().isEmpty() ? QVariant()
                                           : reply.arguments()[0].value<QDBusVariant>().variant();
    }
    // The announcements of `name` heard so far, once the bus has delivered them, as "name=value".
    std::vector<std::string> heard(const QString& name) {
        processEventsFor(100ms);
        std::vector<std::string> values;
        for (const auto& [changed, value] : watcher.changes) {
            if (changed == name) {
                values.push_back((changed + QLatin1Char('=') + value.toString()).toStdString());
            }
        }
        return values;
    }

    QWidget window;
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "control-caller");
    PropertiesWatcher watcher;
    std::unique_ptr<ControlService> service;
};

TEST_F(ControlServiceTest, ToggleAndSetEnabledRunTheMappingHandlerAndAnnounceEachChangeOnce) {
    connectController();
    model.setMenuBarMode(true);
    EXPECT_EQ(property(QStringLiteral("Enabled")), QVariant(false));

    ASSERT_EQ(callControl(QStringLiteral("Toggle")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(logCount(QStringLiteral("🔄 已更新 8 个按键映射")), 1) << "the defaults are pushed";
    EXPECT_EQ(statusArea.titles().at(2), "Disable Mapping") << "the tray menu follows";
    EXPECT_EQ(property(QStringLiteral("Enabled")), QVariant(true));

    ASSERT_EQ(callControl(QStringLiteral("SetEnabled"), {true}).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(callControl(QStringLiteral("SetEnabled"), {false}).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(logCount(QStringLiteral("🔄 已清空按键映射")), 1);
    EXPECT_EQ(statusArea.titles().at(2), "Enable Mapping");

    // The checkbox (the model's own setter) is announced the same way.
    model.setEnabled(true);
    EXPECT_EQ(heard(QStringLiteral("Enabled")),
              (std::vector<std::string>{"Enabled=true", "Enabled=false", "Enabled=true"}))
        << "SetEnabled(true) while on changes nothing and says nothing";
}

TEST_F(ControlServiceTest, ControllerIsTheAttachedNameAndItsChangesAreAnnounced) {
    EXPECT_EQ(property(QStringLiteral("Controller")), QVariant(QString()));
    auto pad = connectController(QStringLiteral("Arcade Stick"));
    EXPECT_EQ(property(QStringLiteral("Controller")), QVariant(QStringLiteral("Arcade Stick")));
    disconnectController(pad);
    EXPECT_EQ(property(QStringLiteral("Controller")), QVariant(QString()));
    EXPECT_EQ(heard(QStringLiteral("Controller")),
              (std::vector<std::string>{"Controller=Arcade Stick", "Controller="}));
}

TEST_F(ControlServiceTest, ShowIsTheStatusMenusShowWindowAndQuitItsQuit) {
    model.setMenuBarMode(true);
    ASSERT_EQ(statusArea.liveItems(), 1);
    QSignalSpy shows(&model, &ContentViewModel::windowShowRequested);

    ASSERT_EQ(callControl(QStringLiteral("Show")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_EQ(statusArea.liveItems(), 0);
    EXPECT_EQ(statusArea.showsInTaskbar(), std::optional<bool>(true));

    EXPECT_EQ(quits, 0);
    ASSERT_EQ(callControl(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(quits, 1);
}

// SetMapping and RemoveMapping store as the key picker does; a value the program does not know is answered
// with InvalidArgs and changes nothing.
TEST_F(ControlServiceTest, SetMappingAndRemoveMappingStoreAsThePickerDoesAndRefuseUnknownValues) {
    const QString ok = QStringLiteral("tap");
    ASSERT_EQ(
        callControl(QStringLiteral("SetMapping"), {QStringLiteral("buttonB"), QStringLiteral("c"),
                                                   QStringList{"shift", "ctrl"}, QStringLiteral("hold")})
            .type(),
        QDBusMessage::ReplyMessage);
    EXPECT_EQ(store.action(GamepadButton::buttonB),
              (MappingAction{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl).with(KeyModifier::shift),
                             MappingBehavior::hold}));
    ASSERT_EQ(callControl(QStringLiteral("SetMapping"),
                          {QStringLiteral("menu"), QStringLiteral("mouse-middle"), QStringList{}, ok})
                  .type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(store.action(GamepadButton::menu),
              (MappingAction{MouseButton::middle, {}, MappingBehavior::tap}));
    ASSERT_EQ(callControl(QStringLiteral("RemoveMapping"), {QStringLiteral("menu")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_FALSE(store.action(GamepadButton::menu));

    const QList<ButtonMapping> before = store.mappings();
    const std::vector<std::pair<QString, QVariantList>> refused = {
        {"SetMapping", {QStringLiteral("buttonZ"), QStringLiteral("c"), QStringList{}, ok}},
        {"SetMapping", {QStringLiteral("buttonA"), QStringLiteral("ENTER"), QStringList{}, ok}},
        {"SetMapping", {QStringLiteral("buttonA"), QStringLiteral("c"), QStringList{"hyper"}, ok}},
        {"SetMapping",
         {QStringLiteral("buttonA"), QStringLiteral("c"), QStringList{}, QStringLiteral("turbo")}},
        {"RemoveMapping", {QStringLiteral("start")}},
    };
    for (const auto& [method, arguments] : refused) {
        const QDBusMessage reply = callControl(method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << method.toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_EQ(store.mappings(), before);
}

// Anyone on the bus may send a value of any size: whatever was sent, the refusal quotes at most 64
// characters of each value, on one line, and says how long a cut one was.
TEST_F(ControlServiceTest, OversizeValuesAreRefusedWithAReplyOfBoundedSize) {
    const qsizetype tenMegabytes = 10 * 1024 * 1024;
    const QString huge(tenMegabytes, QLatin1Char('x'));
    const QString cutHuge =
        QStringLiteral("'%1…' (%2 characters)").arg(QString(64, QLatin1Char('x'))).arg(tenMegabytes);
    const QString ok = QStringLiteral("tap");
    const QString a = QStringLiteral("buttonA");
    const QString c = QStringLiteral("c");
    const QString longest(64, QLatin1Char('y'));
    const struct {
        const char* name;
        QString method;
        QVariantList arguments;
        QString quote;  // what the reply must contain
    } cases[] = {
        {"button", "SetMapping", {huge, c, QStringList{}, ok}, cutHuge},
        {"key", "SetMapping", {a, huge, QStringList{}, ok}, cutHuge},
        {"modifier", "SetMapping", {a, c, QStringList{huge}, ok}, cutHuge},
        {"behaviour", "SetMapping", {a, c, QStringList{}, huge}, cutHuge},
        {"RemoveMapping's button", "RemoveMapping", {huge}, cutHuge},
        // (A million took longer than D-Bus's reply timeout to pass through the bus under AddressSanitizer.)
        {"100 000 modifiers",
         "SetMapping",
         {a, c, QStringList(100000, QStringLiteral("ctrl")), ok},
         QStringLiteral("100000 modifiers: at most 4")},
        {"five modifiers",
         "SetMapping",
         {a, c, QStringList{"ctrl", "shift", "alt", "super", "ctrl"}, ok},
         QStringLiteral("5 modifiers: at most 4")},
        {"64 characters, quoted whole", "SetMapping", {longest, c, QStringList{}, ok}, "'" + longest + "'"},
        {"65 characters, cut",
         "SetMapping",
         {longest + 'z', c, QStringList{}, ok},
         "'" + longest + "…' (65 characters)"},
        {"a line break", "RemoveMapping", {QStringLiteral("button\nA")}, QStringLiteral("'button\uFFFDA'")},
    };
    const QList<ButtonMapping> before = store.mappings();
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const QDBusMessage reply = callControl(refused.method, refused.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
        EXPECT_LT(reply.errorMessage().size(), 300) << reply.errorMessage().left(300).toStdString();
        EXPECT_TRUE(reply.errorMessage().contains(refused.quote))
            << reply.errorMessage().left(300).toStdString();
        EXPECT_FALSE(reply.errorMessage().contains(QLatin1Char('\n')));
    }
    EXPECT_EQ(store.mappings(), before);
    // The longest value taken is still taken.
    ASSERT_EQ(callControl(QStringLiteral("SetMapping"),
                          {QStringLiteral("rightThumbstick"), QStringLiteral("mouse-middle"),
                           QStringList{"ctrl", "shift", "alt", "super"}, QStringLiteral("hold")})
                  .type(),
              QDBusMessage::ReplyMessage);
}

TEST_F(ControlServiceTest, ThePropertiesAreReadOnlyAndTheObjectLeavesWithTheService) {
    const QDBusMessage set = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                  {control_interface::interfaceName(), QStringLiteral("Enabled"),
                                   QVariant::fromValue(QDBusVariant(true))});
    EXPECT_EQ(set.type(), QDBusMessage::ErrorMessage);
    EXPECT_FALSE(model.isEnabled());

    service.reset();
    const QDBusMessage gone = callControl(QStringLiteral("Toggle"));
    EXPECT_EQ(gone.type(), QDBusMessage::ErrorMessage);
    EXPECT_FALSE(model.isEnabled());
}

}  // namespace

#include "control_service_test.moc"
