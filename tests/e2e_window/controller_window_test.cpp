// The window used from the controller alone, through the whole program in this process on a real X
// server: with mapping on, the default mapping's Y (Tab), D-pad (arrows), A (Space) and X (Enter) go out
// through XTest like any key and come back to the program's own focused window, which moves its focus,
// opens the key picker and chooses a key with them. B's mapping becomes F5 and the settings file says so.
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "interfaces/KeyValueStore.h"
#include "platform/qt/QSettingsStore.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "store/MappingStore.h"
#include "support/KeyReleaseCounter.h"
#include "support/TestSupport.h"
#include "ui/ContentView.h"
#include "ui/ContentViewModel.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/MainWindow.h"
#include "ui/MappingRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

std::string focused() {
    const QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName().toStdString() : "(none)";
}

TEST(ControllerWindow, BsMappingBecomesF5WithThePadsButtonsOnly) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ZandrelApp app;
    app.localization().setCurrentLanguage(AppLanguage::english);
    MainWindow& window = app.window();
    window.resize(ContentView::kIdealWidth, ContentView::kMinimumHeight);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the keys typed must come back to this window";
    ContentView& content = *window.contentView();
    GameControllerManager& manager = content.controllerManager();
    ASSERT_EQ(content.mappingStore().getKeyboardKey(GamepadButton::buttonB), KeyboardKey::escape)
        << "the default mapping";

    auto pad = SdlVirtualPad::attach(app.controllerServices(),
                                     {0x045e, 0x02ea, QStringLiteral("Xbox One S Controller"), true});
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manager.isControllerConnected() && manager.isExtendedGamepad(); }, 10s));
    window.findChild<QCheckBox*>(QStringLiteral("mappingCheckbox"))->click();
    ASSERT_TRUE(content.model().isEnabled());
    processEventsFor(200ms);

    // One press of a pad button, waited for until its key has come back to the window.
    KeyReleaseCounter releases;
    const auto press = [&](GamepadButton button) {
        const int before = releases.count();
        pad->setButton(button, true);
        processEventsFor(40ms);
        pad->setButton(button, false);
        ASSERT_TRUE(waitUntil([&] { return releases.count() > before; }, 5s))
            << "no key came back for " << rawValue(button).toStdString();
        processEventsFor(30ms);
    };

    // Y (Tab) through the header and the cards to the list, at its first row.
    for (int i = 0; i < 20 && focused() != "mappingRow.buttonA"; ++i) {
        press(GamepadButton::buttonY);
    }
    ASSERT_EQ(focused(), "mappingRow.buttonA");
    press(GamepadButton::dpadDown);
    ASSERT_EQ(focused(), "mappingRow.buttonB");
    press(GamepadButton::buttonA);  // Space opens B's key picker, at its key
    ASSERT_TRUE(waitUntil([&] { return content.findChild<KeyPickerSheet*>()->view() != nullptr; }));
    EXPECT_EQ(content.findChild<KeyPickerSheet*>()->view()->gamepadButton(), GamepadButton::buttonB);
    ASSERT_TRUE(waitUntil([&] { return focused() == "keyPickerCell.escape"; })) << focused();
    for (int i = 0; i < 5; ++i) {  // Tab: DPAD, ALPHA_1, ALPHA_2, NUMERIC, FUNCTION
        press(GamepadButton::buttonY);
    }
    ASSERT_EQ(focused(), "keyPickerCell.f1");
    for (int i = 0; i < 4; ++i) {
        press(GamepadButton::dpadRight);
    }
    ASSERT_EQ(focused(), "keyPickerCell.f5");
    press(GamepadButton::buttonX);  // Enter chooses

    EXPECT_TRUE(waitUntil([&] { return content.findChild<KeyPickerSheet*>()->view() == nullptr; }));
    EXPECT_EQ(content.mappingStore().getKeyboardKey(GamepadButton::buttonB), KeyboardKey::f5);
    QSettingsStore reread(app.settings().location());
    EXPECT_EQ(MappingStore(reread).action(GamepadButton::buttonB),
              (MappingAction{KeyboardKey::f5, {}, MappingBehavior::tap}))
        << "the stored document";
    EXPECT_EQ(focused(), "mappingRow.buttonB") << "the focus is back on the row";
}

}  // namespace
