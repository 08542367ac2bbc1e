// The whole program in this process on Qt's Wayland platform (weston, with XWayland, no desktop portal):
// the window shows, the permission card reads LIMITED, the key picker (drawn over the window) and the
// language menu work,
// and menu-bar mode shows the tray icon (StatusNotifierItem, through Ayatana's watcher on this bus), keeps
// the window and says the taskbar entry stays.
#include "../tray/TrayTestSupport.h"
#include "app/ZandrelApp.h"
#include "model/LocalizationManager.h"
#include "store/MappingStore.h"
#include "support/TestSupport.h"
#include "ui/ContentView.h"
#include "ui/ContentViewModel.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/LanguageMenuButton.h"
#include "ui/MainWindow.h"
#include "ui/MappingRow.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QStringList registeredTrayItems() {
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments()[0].value<QDBusVariant>().variant().toStringList();
}

TEST(WaylandWindow, TheWindowItsSheetMenuAndTrayWorkOnQtsWaylandPlatform) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    HostProcess watcher(
        QStringLiteral("/usr/libexec/ayatana-indicator-application/ayatana-indicator-application-service"),
        {});
    ASSERT_TRUE(waitUntil(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcher).value(); },
        10s));

    CapturedStdout out;
    ZandrelApp app;
    app.localization().setCurrentLanguage(AppLanguage::english);
    MainWindow& window = app.window();
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ContentView& content = *window.contentView();

    // XTest through XWayland: posted, but only to X11 windows.
    auto* state = window.findChild<QLabel*>(QStringLiteral("permissionState"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(waitUntil([&] { return state->text() == QStringLiteral("LIMITED"); }))
        << state->text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return out.text().contains(QStringLiteral("❌ 热键注册失败: -3")); }))
        << out.text().toStdString();

    // The key picker: drawn in the window's own surface, over the panels, centred at the top. Clicks
    // through the window reach its keys and nothing under it.
    auto* row = window.findChild<MappingRow*>(QStringLiteral("mappingRow.buttonX"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    auto* sheet = content.findChild<KeyPickerSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->view() && sheet->view()->isVisible(); }));
    KeyPickerView& picker = *sheet->view();
    EXPECT_FALSE(picker.isWindow());
    EXPECT_EQ(picker.window(), &window);
    // Qt counts a Wayland window whose frame callback is 100 ms late as not exposed until the next one
    // arrives, which a loaded compositor can make happen at any moment: wait for it.
    EXPECT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    EXPECT_EQ(picker.mapTo(&window, QPoint(0, 0)), QPoint((window.width() - picker.width()) / 2, 0));
    processEventsFor(100ms);
    const QImage picture = window.grab().toImage();
    const QPoint headerBar = picker.mapTo(&window, picker.cardRect().topLeft() + QPoint(20, 20));
    EXPECT_EQ(QColor(picture.pixel(headerBar)), QColor(Qt::black)) << "the picker's header bar is drawn";
    auto* mappingSwitch = window.findChild<QCheckBox*>(QStringLiteral("mappingCheckbox"));
    ASSERT_NE(mappingSwitch, nullptr);
    const auto clickAt = [&](QWidget& target) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target.mapTo(&window, target.rect().center()));
        processEventsFor(50ms);
    };
    clickAt(*mappingSwitch);
    EXPECT_FALSE(content.model().isEnabled()) << "a click under the sheet reached the mapping switch";
    clickAt(*picker.findChild<KeyPickerCell*>(QStringLiteral("keyPickerCell.k")));
    EXPECT_EQ(content.mappingStore().getKeyboardKey(GamepadButton::buttonX), KeyboardKey::k);
    EXPECT_TRUE(waitUntil([&] { return sheet->view() == nullptr && sheet->isHidden(); }));

    // The language menu: a popup on Wayland.
    auto* language = window.findChild<LanguageMenuButton*>(QStringLiteral("languageMenu"));
    ASSERT_NE(language, nullptr);
    QMenu* menu = language->languageMenu();
    menu->popup(language->mapToGlobal(QPoint(0, language->height())));
    EXPECT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    language->actionFor(AppLanguage::chinese)->trigger();
    menu->hide();
    EXPECT_EQ(app.localization().currentLanguage(), AppLanguage::chinese);
    EXPECT_TRUE(waitUntil([&] { return state->text() == QStringLiteral("受限"); }));
    app.localization().setCurrentLanguage(AppLanguage::english);

    // Menu-bar mode: the tray icon comes, the window stays, one line says the taskbar entry stays.
    auto* menuBarMode = window.findChild<QCheckBox*>(QStringLiteral("menuBarCheckbox"));
    ASSERT_NE(menuBarMode, nullptr);
    menuBarMode->click();
    EXPECT_TRUE(content.model().isMenuBarMode());
    EXPECT_TRUE(waitUntil([] { return registeredTrayItems().size() == 1; }, 10s))
        << registeredTrayItems().join(' ').toStdString();
    EXPECT_TRUE(out.lines().contains(
        QStringLiteral("💡 这个桌面 (Wayland) 不支持把窗口移出任务栏: 任务栏条目保留, 托盘图标已显示")))
        << out.text().toStdString();
    processEventsFor(200ms);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    menuBarMode->click();
    EXPECT_FALSE(content.model().isMenuBarMode());
    EXPECT_TRUE(waitUntil([] { return registeredTrayItems().isEmpty(); }, 10s));
}

}  // namespace
