// The hot key through the real desktop portal of Debian 12's KDE Plasma (xdg-desktop-portal 1.16, its KDE
// backend 5.27, kglobalaccel5) on the test X server: a Super + Shift + M typed through XTest reaches the
// program's Activated and runs its action once, the action registered last, and the session is closed at
// the end.
//
// Plasma 5.27's backend binds nothing itself (BindShortcuts answers success with no shortcut and only opens
// System Settings), so the program says the desktop gave no key. What a user does in System Settings, and
// what Plasma 6's backend does on BindShortcuts, is done here through kglobalaccel's own D-Bus interface:
// the session's component gets the action with its key. Without an application id, 5.27 names the
// component after the session's token, which the test chooses.
#include "../tray/TrayTestSupport.h"
#include "platform/portal/PortalHotkeyService.h"
#include "portal/PortalStack.h"
#include "support/TestSupport.h"
#include "system/HotkeyManager.h"

#include <QDBusMessage>
#include <QDBusMetaType>

#include <gtest/gtest.h>

#include <memory>

// Last: Xlib's macros clash with the headers above.
#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const QString kToken = QStringLiteral("zandrel_stack_test");
const QString kShortcutId = QStringLiteral("toggle-mapping");
// Qt's key code for Meta + Shift + M, as kglobalaccel stores keys.
constexpr int kMetaShiftM = 0x10000000 | 0x02000000 | 0x4d;

QDBusMessage callGlobalAccel(QDBusConnection bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"),
                                                       QStringLiteral("/kglobalaccel"),
                                                       QStringLiteral("org.kde.KGlobalAccel"), method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 5000);
}

bool portalHasSession(QDBusConnection bus, const QString& path) {
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), path,
                                                QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                QStringLiteral("Introspect")),
                 QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).toString().contains(QStringLiteral("org.freedesktop.portal.Session"));
}

void pressSuperShiftM() {
    typeChord({XK_Super_L, XK_Shift_L, XK_m});
}

TEST(PortalStack, ARealSuperShiftMReachesActivatedAndRunsTheLatestActionOnce) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    qDBusRegisterMetaType<QList<int>>();
    PortalStack stack;
    ASSERT_TRUE(stack.error().isEmpty()) << stack.error().toStdString();
    QDBusConnection bus = stack.client();

    // The key, assigned to the session's component as System Settings would.
    const QStringList action{kToken, kShortcutId, QStringLiteral("Zandrel"),
                             QStringLiteral("Toggle mapping")};
    ASSERT_EQ(callGlobalAccel(bus, QStringLiteral("doRegister"), {action}).type(),
              QDBusMessage::ReplyMessage);
    const QDBusMessage assigned = callGlobalAccel(
        bus, QStringLiteral("setShortcut"),
        {action, QVariant::fromValue(QList<int>{kMetaShiftM}), 6u /* SetPresent | NoAutoloading */});
    ASSERT_EQ(assigned.type(), QDBusMessage::ReplyMessage) << assigned.errorMessage().toStdString();

    CapturedStdout out;
    PortalHotkeyOptions options;
    options.shortcutId = kShortcutId;
    options.description = [] { return QStringLiteral("Toggle mapping on or off"); };
    options.bus = bus;
    options.sessionToken = kToken;
    auto service = createPortalHotkeyService(std::move(options));
    auto manager = std::make_unique<HotkeyManager>(*service);
    int first = 0;
    int second = 0;
    manager->registerHotkey([&] { ++first; });
    const QString unassigned = QStringLiteral(
        "❌ 热键注册失败: -4 (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel --toggle "
        "绑定到一个快捷键)");
    ASSERT_TRUE(waitUntil([&] { return out.lines().contains(unassigned); }, 20s))
        << "Plasma 5.27 binds no key through the portal: " << out.text().toStdString();
    const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                .arg(bus.baseService().mid(1).replace('.', '_'), kToken);
    EXPECT_TRUE(portalHasSession(bus, session));

    pressSuperShiftM();
    ASSERT_TRUE(waitUntil([&] { return first == 1; }, 10s)) << "kglobalaccel → portal → Activated";
    // Past the program's key-repeat window: kglobalaccel5 does not always report a release on a busy
    // machine, and the next press must count all the same.
    processEventsFor(1500ms);
    EXPECT_EQ(first, 1) << "one press, one run";

    manager->registerHotkey([&] { ++second; });
    EXPECT_EQ(out.lines().count(unassigned), 2) << "one line per registration";
    pressSuperShiftM();
    ASSERT_TRUE(waitUntil([&] { return second == 1; }, 10s));
    processEventsFor(300ms);
    EXPECT_EQ(first, 1) << "the earlier action is replaced";
    EXPECT_EQ(second, 1);

    manager.reset();
    service.reset();
    EXPECT_FALSE(portalHasSession(bus, session)) << "closed by the program, its connection still open";
}

}  // namespace
