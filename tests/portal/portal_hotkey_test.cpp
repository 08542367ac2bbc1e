// The hot key through the desktop portal, against fake_portal (the documented GlobalShortcuts interface)
// on a bus of the test's own: what the user is told for each answer of the desktop, that a press runs the
// action registered last, and that the session is closed at the end.
#include "platform/portal/PortalHotkeyService.h"
#include "platform/portal/PortalTrigger.h"
#include "support/PrivateSessionBus.h"
#include "support/TestSupport.h"
#include "system/HotkeyManager.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const QString kShortcutId = QStringLiteral("toggle-mapping");
const QString kToken = QStringLiteral("zandrel_test_session");
const QString kNoHotKeyHint =
    QStringLiteral(" (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel --toggle 绑定到一个快捷键)");

TEST(PortalTrigger, WritesTheShortcutsFormatWithXkbKeysymNames) {
    using namespace HotkeyModifier;
    const struct {
        KeyboardKey key;
        std::uint32_t modifiers;
        const char* trigger;
    } cases[] = {
        {KeyboardKey::m, command | shift, "LOGO+SHIFT+m"},
        {KeyboardKey::a, control | option, "CTRL+ALT+a"},
        {KeyboardKey::space, 0, "space"},
        {KeyboardKey::f12, shift, "SHIFT+F12"},
        {KeyboardKey::num7, command, "LOGO+7"},
        {KeyboardKey::returnKey, control, "CTRL+Return"},
        {KeyboardKey::escape, control | option | command | shift, "CTRL+ALT+LOGO+SHIFT+Escape"},
        {KeyboardKey::deleteKey, 0, "BackSpace"},
        {KeyboardKey::leftArrow, 0, "Left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(portalTrigger(c.key, c.modifiers), QString::fromLatin1(c.trigger));
    }
}

class PortalHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }
    void TearDown() override {
        manager.reset();
        service.reset();
        if (portal.state() != QProcess::NotRunning) {
            portal.kill();
            portal.waitForFinished(5000);
        }
    }

    void startPortal(const QStringList& arguments) {
        portal.setProcessEnvironment(bus.environment());
        portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal.start(QStringLiteral(ZANDREL_FAKE_PORTAL), arguments);
        ASSERT_TRUE(waitForPortalLine(QStringLiteral("ready"))) << portalLog.toStdString();
    }

    void createManager() {
        PortalHotkeyOptions options;
        options.shortcutId = kShortcutId;
        options.description = [] { return QStringLiteral("Toggle mapping on or off"); };
        options.bus = client;
        options.sessionToken = kToken;
        service = createPortalHotkeyService(std::move(options));
        manager = std::make_unique<HotkeyManager>(*service);
    }

    QString sessionPath() const {
        return QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
            .arg(client.baseService().mid(1).replace('.', '_'), kToken);
    }

    // What the portal printed so far.
    QString portalOutput() {
        portalLog += QString::fromUtf8(portal.readAllStandardOutput());
        return portalLog;
    }
    bool waitForPortalLine(const QString& line) {
        return waitUntil([&] { return portalOutput().contains(line); }, 10s);
    }
    bool waitForLine(const QString& line) {
        return waitUntil([&] { return out.lines().contains(line); }, 10s);
    }

    // The desktop reports a press of the shortcut `id`, with `repeats` more Activated while it is held.
    void press(const QString& id = kShortcutId, int repeats = 0) {
        control(QStringLiteral("Press"), {id, repeats});
    }
    // A press whose release the desktop never reports.
    void pressWithoutRelease() { control(QStringLiteral("PressWithoutRelease"), {kShortcutId}); }
    void control(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/control"),
            QStringLiteral("org.zandrel.test.FakePortal"), method);
        call << sessionPath();
        for (const QVariant& argument : arguments) {
            call << argument;
        }
        const QDBusMessage reply = client.call(call, QDBus::Block, 5000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    PrivateSessionBus bus;
    QDBusConnection client = bus.connect(QStringLiteral("portal-hotkey-client"));
    QProcess portal;
    QString portalLog;
    CapturedStdout out;
    std::unique_ptr<HotkeyService> service;
    std::unique_ptr<HotkeyManager> manager;
};

TEST_F(PortalHotkeyTest, AnAcceptedBindingPrintsTheDesktopsTriggerAndEachPressRunsTheLatestAction) {
    startPortal({QStringLiteral("--answer=accept"), QStringLiteral("--trigger=Meta+Shift+M")});
    createManager();
    int first = 0;
    int second = 0;
    manager->registerHotkey([&] { ++first; });
    ASSERT_TRUE(waitForLine(QStringLiteral("✅ 热键已注册: Meta+Shift+M"))) << out.text().toStdString();
    EXPECT_TRUE(portalOutput().contains(QStringLiteral("CreateSession ") + sessionPath()))
        << portalLog.toStdString();
    EXPECT_TRUE(portalOutput().contains(
        QStringLiteral("BindShortcuts %1 toggle-mapping preferred_trigger=LOGO+SHIFT+m description=Toggle "
                       "mapping on or off")
            .arg(sessionPath())))
        << portalLog.toStdString();

    press();
    ASSERT_TRUE(waitUntil([&] { return first == 1; })) << portalOutput().toStdString();
    press(kShortcutId, 3);
    ASSERT_TRUE(waitUntil([&] { return first == 2; }));
    press(QStringLiteral("another-shortcut"));
    processEventsFor(200ms);
    EXPECT_EQ(first, 2) << "key repeat while held and other shortcuts press nothing";

    // Registering again replaces the action; the session is kept and bound only once.
    manager->registerHotkey([&] { ++second; });
    EXPECT_EQ(out.lines().count(QStringLiteral("✅ 热键已注册: Meta+Shift+M")), 2);
    press();
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    processEventsFor(200ms);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(portalOutput().count(QStringLiteral("CreateSession")), 1);
    EXPECT_EQ(portalLog.count(QStringLiteral("BindShortcuts")), 1);

    manager.reset();
    EXPECT_TRUE(out.lines().contains(QStringLiteral("🔓 热键已注销")));
    EXPECT_TRUE(waitForPortalLine(QStringLiteral("Close ") + sessionPath())) << portalLog.toStdString();
    service.reset();
    EXPECT_EQ(portalOutput().count(QStringLiteral("Close ")), 1) << "closed once";
}

// A release the desktop never reports does not take the hot key away: a press after the key-repeat delay
// counts again (measured on this process's clock, with a wide margin).
TEST_F(PortalHotkeyTest, APressWhoseReleaseGoesUnreportedDoesNotBlockTheNextOne) {
    startPortal({QStringLiteral("--answer=accept")});
    createManager();
    int presses = 0;
    manager->registerHotkey([&] { ++presses; });
    ASSERT_TRUE(waitForLine(QStringLiteral("✅ 热键已注册: Meta+Shift+M"))) << out.text().toStdString();
    pressWithoutRelease();
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    pressWithoutRelease();
    processEventsFor(100ms);
    EXPECT_EQ(presses, 1) << "right after, it is the key repeating";
    processEventsFor(1500ms);
    pressWithoutRelease();
    EXPECT_TRUE(waitUntil([&] { return presses == 2; }));
}

TEST_F(PortalHotkeyTest, ADeclinedBindingSaysTheDesktopGivesNoHotKeyAndClosesTheSession) {
    startPortal({QStringLiteral("--answer=cancel")});
    createManager();
    int presses = 0;
    manager->registerHotkey([&] { ++presses; });
    EXPECT_TRUE(waitForLine(QStringLiteral("❌ 热键注册失败: -3") + kNoHotKeyHint))
        << out.text().toStdString();
    EXPECT_TRUE(waitForPortalLine(QStringLiteral("Close ") + sessionPath())) << portalLog.toStdString();
    press();
    processEventsFor(200ms);
    EXPECT_EQ(presses, 0);
}

TEST_F(PortalHotkeyTest, ABindingWithoutAKeyKeepsTheSessionSoAKeyAssignedLaterWorks) {
    startPortal({QStringLiteral("--answer=unassigned")});
    createManager();
    int presses = 0;
    manager->registerHotkey([&] { ++presses; });
    EXPECT_TRUE(waitForLine(QStringLiteral("❌ 热键注册失败: -4") + kNoHotKeyHint))
        << out.text().toStdString();
    press();
    EXPECT_TRUE(waitUntil([&] { return presses == 1; }));
    manager.reset();
    EXPECT_FALSE(out.lines().contains(QStringLiteral("🔓 热键已注销"))) << "nothing was registered to release";
    service.reset();
    EXPECT_TRUE(waitForPortalLine(QStringLiteral("Close ") + sessionPath()))
        << "the session still goes at the end";
}

TEST_F(PortalHotkeyTest, WithoutAPortalOrItsGlobalShortcutsTheLineSaysSo) {
    for (const bool portalRuns : {false, true}) {
        SCOPED_TRACE(portalRuns ? "a portal without GlobalShortcuts" : "no portal on the bus");
        if (portalRuns) {
            startPortal({QStringLiteral("--no-global-shortcuts")});
        }
        createManager();
        manager->registerHotkey([] {});
        EXPECT_TRUE(waitForLine(QStringLiteral("❌ 热键注册失败: -3") + kNoHotKeyHint))
            << out.text().toStdString();
        manager.reset();
        service.reset();
    }
}

TEST(PortalHotkeyWithoutBus, TheOutcomeIsKnownAtOnce) {
    CapturedStdout out;
    PortalHotkeyOptions options;
    options.shortcutId = kShortcutId;
    options.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus");
    const auto service = createPortalHotkeyService(std::move(options));
    HotkeyManager manager(*service);
    manager.registerHotkey([] {});
    EXPECT_EQ(out.lines(), QStringList{QStringLiteral("❌ 热键注册失败: -3") + kNoHotKeyHint});
}

}  // namespace
