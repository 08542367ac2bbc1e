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
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"C", "16:05:09"},
        {"en_US", "4:05:09 PM"},
        {"zh_CN", "16:05:09"},  // the long style has the zone before the time
        {"de_DE", "16:05:09"},
        // The long style names the units; the medium one does not.
        {"ja_JP", "16:05:09"},
        {"ko_KR", "오후 4:05:09"},
        // The long style has the zone in brackets.
        {"es_ES", "16:05:09"},
        {"ca_ES", "16:05:09"},
        {"zh_HK", "下午4:05:09"},
        // CLDR's flexible day period ("B"), which Qt does not know, read as AM/PM.
        {"zh_TW", "下午4:05:09"},
        {"sq_AL", "4:05:09 E PASDITES"},
        // Quoted text stays.
        {"bg_BG", "16:05:09 ч."},
        {"fi_FI", "16.05.09"},
        // The short style names the units too: the long one without its zone.
        {"fr_CA", "16 h 05 min 09 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mediumTimeOfDay(time, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromUtf8(c.expected))
            << c.locale;
    }
    // In every locale Qt knows: the seconds, and nothing of the zone or its brackets.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString text = mediumTimeOfDay(time, locale);
        const QString where = locale.name() + QStringLiteral(": ") + text;
        EXPECT_TRUE(text.contains(locale.toString(time, QStringLiteral("s")))) << qPrintable(where);
        for (const char* zoneTrace : {"()", "[]", "（）", ","}) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(zoneTrace)) &&
                         !locale.timeFormat(QLocale::ShortFormat).contains(QString::fromUtf8(zoneTrace)))
                << qPrintable(where);
        }
        EXPECT_EQ(text, text.trimmed()) << qPrintable(where);
        EXPECT_FALSE(text.contains(locale.toString(time, QStringLiteral("t")))) << qPrintable(where);
    }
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

TEST(PressDispatchTableTest, EachPressIsClaimedOnceByEitherRouteAndSentAtMostOnce) {
    PressDispatchTable table;
    FakeGamepadProfile profile;
    table.track(profile);
    EXPECT_FALSE(table.isMappingOn());
    QList<ButtonMapping> mappings{ButtonMapping(GamepadButton::buttonB, KeyboardKey::escape)};
    table.publish(DispatchSnapshot::of(mappings, AppLanguage::english));
    EXPECT_TRUE(table.isMappingOn());
    EXPECT_EQ(table.snapshot()->actions[indexOf(GamepadButton::buttonB)],
              MappingAction::tapOf(KeyboardKey::escape));
    EXPECT_EQ(table.snapshot()->actions[indexOf(GamepadButton::buttonA)], std::nullopt);

    // The observer first, then the poller sees the same count. The claim hands over the snapshot it was
    // made under.
    EXPECT_EQ(table.claimPress(&profile, GamepadButton::buttonB, 1), table.snapshot());
    EXPECT_EQ(table.claimMappedPresses(&profile, GamepadButton::buttonB, 1), 0u);
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonB, 1));
    EXPECT_FALSE(table.claimHeldPress(&profile, GamepadButton::buttonB, 1)) << "sent already";
    // The poller first, for two presses it saw at once; their observer calls come late.
    EXPECT_EQ(table.claimMappedPresses(&profile, GamepadButton::buttonB, 3), 2u);
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonB, 2));
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonB, 3));
    // A button without a key is left to its observer, which sends nothing for it; once the button has a
    // key, that press can be sent once, as a held one.
    EXPECT_EQ(table.claimMappedPresses(&profile, GamepadButton::buttonA, 5), 0u);
    EXPECT_TRUE(table.claimPress(&profile, GamepadButton::buttonA, 5));
    EXPECT_FALSE(table.claimHeldPress(&profile, GamepadButton::buttonA, 5)) << "no key";
    mappings.append(ButtonMapping(GamepadButton::buttonA, KeyboardKey::space));
    table.publish(DispatchSnapshot::of(mappings, AppLanguage::english));
    EXPECT_TRUE(table.claimHeldPress(&profile, GamepadButton::buttonA, 5));
    EXPECT_FALSE(table.claimHeldPress(&profile, GamepadButton::buttonA, 5));
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonA, 5));
    EXPECT_EQ(table.claimMappedPresses(&profile, GamepadButton::buttonA, 5), 0u);

    // A profile new to the table: what it counted has been dispatched and nothing sent, so a press still
    // held, also one held since the device was opened (serial 0), is left to the held route.
    FakeGamepadProfile other;
    other.setPressed(GamepadButton::buttonX, true);
    other.setPressed(GamepadButton::buttonX, false);
    other.setPressed(GamepadButton::buttonX, true);
    mappings.append(ButtonMapping(GamepadButton::buttonX, KeyboardKey::returnKey));
    mappings.append(ButtonMapping(GamepadButton::buttonY, KeyboardKey::tab));
    table.publish(DispatchSnapshot::of(mappings, AppLanguage::english));
    EXPECT_FALSE(table.claimPress(&other, GamepadButton::buttonX, 2)) << "not tracked yet";
    table.track(other);
    EXPECT_FALSE(table.claimPress(&other, GamepadButton::buttonX, 2));
    EXPECT_EQ(table.claimMappedPresses(&other, GamepadButton::buttonX, 2), 0u);
    EXPECT_TRUE(table.claimHeldPress(&other, GamepadButton::buttonX, 2));
    EXPECT_TRUE(table.claimPress(&other, GamepadButton::buttonX, 3));
    EXPECT_TRUE(table.claimHeldPress(&other, GamepadButton::buttonY, 0));
    EXPECT_FALSE(table.claimHeldPress(&other, GamepadButton::buttonY, 0));
    // Each profile has a record of its own; tracking again keeps it, forgetting drops it.
    EXPECT_TRUE(table.claimPress(&profile, GamepadButton::buttonX, 1));
    table.track(profile);
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonB, 3));
    table.forget(&profile);
    EXPECT_FALSE(table.claimPress(&profile, GamepadButton::buttonB, 4));
    EXPECT_EQ(table.claimMappedPresses(&profile, GamepadButton::buttonB, 4), 0u);
}

}  // namespace
