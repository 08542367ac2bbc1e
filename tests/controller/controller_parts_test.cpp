// The controller manager's small parts: classification, log text, the driver paths, the dispatch table.

#include "controller/ControllerType.h"
#include "controller/EventLogText.h"
#include "controller/PressDispatchTable.h"
#include "controller/XboxDriverCheck.h"
#include "support/FakeControllers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct ClassificationCase {
    std::optional<QString> name;
    QString category;
    ControllerType expected;
};

TEST(ControllerTypeTest, FirstMatchingRuleDecides) {
    const ClassificationCase cases[] = {
        {QStringLiteral("Xbox Wireless Controller"), QStringLiteral("Xbox One"), ControllerType::xbox},
        // "xbox" in the name (rule 1) comes before "wireless controller" (rule 5).
        {QStringLiteral("XBOX wireless controller"), QStringLiteral("Gamepad"), ControllerType::xbox},
        {QStringLiteral("Generic 360 Pad"), QStringLiteral("Gamepad"), ControllerType::xbox},
        {QStringLiteral("Pad"), QStringLiteral("Xbox 360"), ControllerType::xbox},
        {QStringLiteral("DualShock 4 v2"), QStringLiteral("Gamepad"), ControllerType::ps4},
        {QStringLiteral("Wireless Controller"), QStringLiteral("DualSense"), ControllerType::ps4},
        // Rule 5 comes before rule 7.
        {QStringLiteral("Wireless Controller DualSense"), QStringLiteral("Gamepad"), ControllerType::ps4},
        {QStringLiteral("Pad"), QStringLiteral("DualShock 3"), ControllerType::ps4},
        {QStringLiteral("DualSense Edge"), QStringLiteral("Gamepad"), ControllerType::ps5},
        {std::nullopt, QStringLiteral("DualSense"), ControllerType::ps5},
        {QStringLiteral("Nintendo Switch Pro Controller"), QStringLiteral("Gamepad"),
         ControllerType::switchPro},
        {QStringLiteral("8BitDo Pro Controller"), QStringLiteral("Gamepad"), ControllerType::switchPro},
        // Only the name is tested for the Switch rules.
        {QStringLiteral("Pad"), QStringLiteral("Switch Pro Controller"), ControllerType::unknown},
        {std::nullopt, QStringLiteral("Gamepad"), ControllerType::unknown},
        {QStringLiteral("Virtual Pad"), QStringLiteral("Virtual"), ControllerType::unknown},
    };
    for (const ClassificationCase& c : cases) {
        EXPECT_EQ(identifyControllerType(c.name, c.category), c.expected)
            << c.name.value_or(QStringLiteral("<none>")).toStdString() << " / " << c.category.toStdString();
    }
}

TEST(ControllerTypeTest, LogNames) {
    EXPECT_EQ(logName(ControllerType::unknown), QStringLiteral("Unknown"));
    EXPECT_EQ(logName(ControllerType::xbox), QStringLiteral("Xbox"));
    EXPECT_EQ(logName(ControllerType::ps4), QStringLiteral("PS4 DualShock 4"));
    EXPECT_EQ(logName(ControllerType::ps5), QStringLiteral("PS5 DualSense"));
    EXPECT_EQ(logName(ControllerType::switchPro), QStringLiteral("Switch Pro Controller"));
}

TEST(EventLogTextTest, MediumTimeHasSecondsAndNoDateOrZone) {
    const QTime time(16, 5, 9);
    EXPECT_EQ(mediumTimeOfDay(time, QLocale(QLocale::C)), QStringLiteral("16:05:09"));
    EXPECT_EQ(mediumTimeOfDay(time, QLocale(QStringLiteral("en_US"))), QStringLiteral("4:05:09 PM"));
    EXPECT_EQ(mediumTimeOfDay(time, QLocale(QStringLiteral("zh_CN"))), QStringLiteral("16:05:09"));
    EXPECT_EQ(mediumTimeOfDay(time, QLocale(QStringLiteral("de_DE"))), QStringLiteral("16:05:09"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[[^\\]]+\\] hello$"))
                    .match(logEntry(QStringLiteral("hello")))
                    .hasMatch());
}

TEST(EventLogTextTest, ControlCharactersInDeviceTextAreReplaced) {
    const QChar r(QChar::ReplacementCharacter);
    EXPECT_EQ(withControlCharactersReplaced(QStringLiteral("Pad\n[12:00:00] 🚀 应用启动")),
              QStringLiteral("Pad") + r + QStringLiteral("[12:00:00] 🚀 应用启动"));
    EXPECT_EQ(withControlCharactersReplaced(QStringLiteral("A\x1b[31mB\rC\tD")),
              QStringLiteral("A") + r + QStringLiteral("[31mB") + r + QStringLiteral("C") + r +
                  QStringLiteral("D"));
    EXPECT_EQ(withControlCharactersReplaced(QString::fromUtf8("ab\u202Edc\u2028")),
              QStringLiteral("ab") + r + QStringLiteral("dc") + r);
    EXPECT_EQ(withControlCharactersReplaced(QStringLiteral("Xbox 控制器 🎮")),
              QStringLiteral("Xbox 控制器 🎮"));
}

TEST(XboxDriverCheckTest, PathsInOrder) {
    EXPECT_EQ(
        xboxDriverPaths(QStringLiteral("6.1.0-13-amd64")),
        QStringList({QStringLiteral("/sys/module/xpad"),
                     QStringLiteral("/lib/modules/6.1.0-13-amd64/kernel/drivers/input/joystick/xpad.ko"),
                     QStringLiteral("/lib/modules/6.1.0-13-amd64/kernel/drivers/input/joystick/xpad.ko.xz"),
                     QStringLiteral("/lib/modules/6.1.0-13-amd64/kernel/drivers/input/joystick/xpad.ko.zst"),
                     QStringLiteral("/sys/module/hid_xpadneo")}));
}

TEST(PressDispatchTableTest, EachPressIsClaimedOnceByEitherRoute) {
    PressDispatchTable table;
    EXPECT_FALSE(table.isMappingOn());
    PressDispatchTable::KeyTable keys{};
    keys[indexOf(GamepadButton::buttonB)] = KeyboardKey::escape;
    table.setKeys(keys);
    EXPECT_TRUE(table.isMappingOn());
    EXPECT_EQ(table.keyFor(GamepadButton::buttonB), KeyboardKey::escape);
    EXPECT_EQ(table.keyFor(GamepadButton::buttonA), std::nullopt);

    // The handler first, then the poller sees the same count.
    EXPECT_TRUE(table.claimPress(GamepadButton::buttonB, 1));
    EXPECT_EQ(table.claimMappedPresses(GamepadButton::buttonB, 1), 0u);
    EXPECT_FALSE(table.claimPress(GamepadButton::buttonB, 1));
    // The poller first, for two presses it saw at once; their handlers come late.
    EXPECT_EQ(table.claimMappedPresses(GamepadButton::buttonB, 3), 2u);
    EXPECT_FALSE(table.claimPress(GamepadButton::buttonB, 2));
    EXPECT_FALSE(table.claimPress(GamepadButton::buttonB, 3));
    // A button without a key is left to its handler.
    EXPECT_EQ(table.claimMappedPresses(GamepadButton::buttonA, 5), 0u);
    EXPECT_TRUE(table.claimPress(GamepadButton::buttonA, 5));

    FakeGamepadProfile profile;
    profile.setPressed(GamepadButton::buttonX, true);
    profile.setPressed(GamepadButton::buttonX, false);
    profile.setPressed(GamepadButton::buttonX, true);
    table.markDispatched(profile);
    EXPECT_FALSE(table.claimPress(GamepadButton::buttonX, 2));
    EXPECT_TRUE(table.claimPress(GamepadButton::buttonX, 3));
    // Counts start again from the new profile's.
    EXPECT_TRUE(table.claimPress(GamepadButton::buttonB, 1));
}

}  // namespace
