// Pictures of the whole window on a real X server, one per language, written to the build tree
// (screenshots/window-en.png, window-zh.png, and the whole scrolling column as content-*.png) for a person to
// compare with the design.
#include "ui/WindowFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>

using testing_support::processEventsFor;

namespace {

class WindowScreenshotTest : public WindowFixture {};

TEST_F(WindowScreenshotTest, WholeWindowInEachLanguage) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    const QDir directory(QStringLiteral(ZANDREL_SCREENSHOT_DIR));
    ASSERT_TRUE(directory.mkpath(QStringLiteral(".")));

    auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));
    press(*controller, GamepadButton::buttonB);
    setPermission(false);
    model.setEnabled(true);
    model.setMenuBarMode(true);
    window->resize(1100, 800);
    window->show();
    processEventsFor(std::chrono::milliseconds(300));

    for (const AppLanguage language : kAllAppLanguages) {
        setLanguage(language);
        processEventsFor(std::chrono::milliseconds(200));
        const QImage picture = window->grab().toImage();
        EXPECT_GE(picture.width(), 1000);
        EXPECT_GE(picture.height(), 800);
        const QString name = language == AppLanguage::chinese ? QStringLiteral("window-zh.png")
                                                              : QStringLiteral("window-en.png");
        EXPECT_TRUE(picture.save(directory.filePath(name))) << name.toStdString();
        // And the scrolling column at its full height, the cards below the fold included.
        const QString column = language == AppLanguage::chinese ? QStringLiteral("content-zh.png")
                                                                : QStringLiteral("content-en.png");
        EXPECT_TRUE(content().scrollArea()->widget()->grab().save(directory.filePath(column)));
        // The background colour shows between the dots, left of the header.
        EXPECT_EQ(QColor(picture.pixel(5, 5)).rgb(), QColor(0xE0, 0xE0, 0xE0).rgb());
    }

    // The key picker over the window at its smallest, for a button with a held chord.
    store.updateMapping(
        GamepadButton::buttonB,
        MappingAction{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::hold});
    store.updateMapping(GamepadButton::buttonY, MappingAction{MouseButton::left, {}, MappingBehavior::tap});
    window->resize(1000, 800);
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    for (const AppLanguage language : kAllAppLanguages) {
        setLanguage(language);
        processEventsFor(std::chrono::milliseconds(200));
        const QString name = language == AppLanguage::chinese ? QStringLiteral("picker-zh.png")
                                                              : QStringLiteral("picker-en.png");
        EXPECT_TRUE(window->grab().save(directory.filePath(name))) << name.toStdString();
    }
    model.setSelectedGamepadButton(std::nullopt);
    processEventsFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(window->grab().save(directory.filePath(QStringLiteral("window-chords.png"))));
}

}  // namespace
