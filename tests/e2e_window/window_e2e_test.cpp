// The whole program in this process on a real X server, driven through its window: a click on a row of the
// mapping list opens the key picker, a click on a key stores and saves it, and with mapping on the next
// press on an SDL virtual pad types that key into a separate X client in front. Pictures of the window
// with the picker open, in both languages, go to <build>/screenshots/.
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "interfaces/KeyValueStore.h"
#include "model/LocalizationManager.h"
#include "platform/qt/QSettingsStore.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "store/MappingStore.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"
#include "ui/ContentView.h"
#include "ui/ContentViewModel.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/MainWindow.h"
#include "ui/MappingRow.h"
#include "ui/ThemedLabel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

// Last: Xlib's macros would clash with the headers above.
#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

KeyPickerView* picker(ContentView& content) {
    return content.findChild<KeyPickerSheet*>()->view();
}

// The window with the picker over it.
void savePicture(MainWindow& window, const QString& name) {
    const QImage picture = window.grab().toImage();
    const QString directory = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots");
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name;
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    std::printf("📸 %s\n", qPrintable(path));
    std::fflush(stdout);
}

TEST(WindowEndToEnd, AKeyChosenInTheSheetIsSavedAndTypedAtTheNextPress) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ZandrelApp app;
    app.localization().setCurrentLanguage(AppLanguage::english);
    MainWindow& window = app.window();
    window.resize(ContentView::kIdealWidth, ContentView::kMinimumHeight);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ContentView& content = *window.contentView();
    GameControllerManager& manager = content.controllerManager();

    auto pad = SdlVirtualPad::attach(app.controllerServices(),
                                     {0x045e, 0x02ea, QStringLiteral("Xbox One S Controller"), true});
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manager.isControllerConnected() && manager.isExtendedGamepad(); }, 10s));

    auto* mappingSwitch = window.findChild<QCheckBox*>(QStringLiteral("mappingCheckbox"));
    ASSERT_NE(mappingSwitch, nullptr);
    mappingSwitch->click();
    ASSERT_TRUE(content.model().isEnabled());

    // A click on Y's row opens the picker for Y.
    auto* row = window.findChild<MappingRow*>(QStringLiteral("mappingRow.buttonY"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return picker(content) && picker(content)->isVisible(); }));
    KeyPickerView& sheet = *picker(content);
    EXPECT_EQ(sheet.gamepadButton(), GamepadButton::buttonY);
    processEventsFor(50ms);
    savePicture(window, QStringLiteral("sheet-en.png"));
    app.localization().setCurrentLanguage(AppLanguage::chinese);
    processEventsFor(50ms);
    EXPECT_EQ(sheet.titleText(), "选择按键::" + chineseName(GamepadButton::buttonY));
    savePicture(window, QStringLiteral("sheet-zh.png"));
    app.localization().setCurrentLanguage(AppLanguage::english);

    // A key Y does not have yet: stored, saved to the settings file, and the picker closes.
    MappingStore& store = content.mappingStore();
    const KeyboardKey chosen =
        store.getKeyboardKey(GamepadButton::buttonY) == KeyboardKey::k ? KeyboardKey::l : KeyboardKey::k;
    const unsigned long chosenKeysym = chosen == KeyboardKey::k ? XK_k : XK_l;
    QTest::mouseClick(sheet.findChild<KeyPickerCell*>("keyPickerCell." + rawValue(chosen)), Qt::LeftButton);
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonY), chosen);
    EXPECT_EQ(content.model().selectedGamepadButton(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return picker(content) == nullptr; }));
    EXPECT_EQ(row->keyLabel()->text(), displayName(chosen, AppLanguage::english));
    {
        QSettingsStore reread(app.settings().location());
        MappingStore saved(reread);
        EXPECT_EQ(saved.getKeyboardKey(GamepadButton::buttonY), chosen);
    }

    // The next press of Y types the new key into the client in front, once.
    XKeyReceiver receiver;
    ASSERT_TRUE(receiver.isOpen()) << receiver.error();
    receiver.settle();
    receiver.clear();
    pad->setButton(GamepadButton::buttonY, true);
    processEventsFor(30ms);
    pad->setButton(GamepadButton::buttonY, false);
    ASSERT_TRUE(receiver.waitForEvents(XKeyReceiver::Type::keyRelease, 1));
    receiver.settle(200ms);
    const auto presses = receiver.events(XKeyReceiver::Type::keyPress);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses.front().keysym, chosenKeysym);
    EXPECT_TRUE(waitUntil([&] { return row->isHighlighted(); }));
}

}  // namespace
