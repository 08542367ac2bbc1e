#include "support/FakeHotkeyService.h"
#include "support/TestSupport.h"
#include "system/FourCharCode.h"
#include "system/HotkeyManager.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::CapturedStdout;

namespace {

const QString registered = QStringLiteral("✅ 热键已注册: Super + Shift + M");
const QString released = QStringLiteral("🔓 热键已注销");

TEST(FourCharCodeTest, PacksTheFirstFourMacRomanBytes) {
    const struct {
        QString text;
        std::int64_t value;
    } cases[] = {
        {QStringLiteral("ZNDL"), 1515078732},
        {QStringLiteral("AB"), 16706},
        {QString(), 0},
        {QStringLiteral("手柄映射"), 0},
        {QStringLiteral("ZNDLX"), 1515078732},
        {QStringLiteral("Zé"), 90 * 256 + 0x8E},  // é is 0x8E in Mac OS Roman (0xE9 in Latin-1)
        {QStringLiteral("A中"), 0},               // one character without a Mac OS Roman form spoils the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fourCharCodeValue(c.text), c.value) << c.text.toStdString();
    }
}

TEST(HotkeyManagerTest, RegistersSuperShiftMUnderItsIdentityAndRunsTheActionOncePerPress) {
    FakeHotkeyService service;
    CapturedStdout out;
    HotkeyManager manager(service);
    int presses = 0;
    manager.registerHotkey([&] { ++presses; });

    ASSERT_EQ(service.registrations.size(), 1u);
    EXPECT_EQ(service.registrations[0].key, KeyboardKey::m);
    EXPECT_EQ(service.registrations[0].modifiers, HotkeyModifier::command | HotkeyModifier::shift);
    EXPECT_EQ(service.registrations[0].identity.signature, 1515078732u);
    EXPECT_EQ(service.registrations[0].identity.id, 1u);
    EXPECT_EQ(out.lines(), QStringList{registered});

    service.press();
    EXPECT_EQ(presses, 1);
    service.press();
    EXPECT_EQ(presses, 2);
}

TEST(HotkeyManagerTest, RegisteringAgainReplacesTheAction) {
    FakeHotkeyService service;
    CapturedStdout out;
    HotkeyManager manager(service);
    int first = 0;
    int second = 0;
    manager.registerHotkey([&] { ++first; });
    manager.registerHotkey([&] { ++second; });
    service.press();

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(out.lines(), (QStringList{registered, registered}));
}

TEST(HotkeyManagerTest, AFailedRegistrationPrintsTheStatusAndReleasesNothing) {
    for (const int status : {10, -1}) {
        FakeHotkeyService service;
        service.nextStatus = status;
        CapturedStdout out;
        {
            HotkeyManager manager(service);
            manager.registerHotkey([] {});
        }
        EXPECT_EQ(out.lines(), QStringList{QStringLiteral("❌ 热键注册失败: %1").arg(status)});
        EXPECT_EQ(service.unregisterCount, 0);
    }
}

TEST(HotkeyManagerTest, ReleasingUnregistersOnlyARegisteredHotkey) {
    FakeHotkeyService service;
    CapturedStdout out;
    { HotkeyManager neverRegistered(service); }
    EXPECT_TRUE(out.lines().isEmpty());

    {
        HotkeyManager manager(service);
        manager.registerHotkey([] {});
    }
    EXPECT_EQ(service.unregisterCount, 1);
    EXPECT_EQ(out.lines(), (QStringList{registered, released}));
}

TEST(HotkeyManagerTest, UnregisterReleasesOnceAndKeepsTheActionForTheNextRegistration) {
    FakeHotkeyService service;
    CapturedStdout out;
    auto manager = std::make_unique<HotkeyManager>(service);
    int presses = 0;
    manager->registerHotkey([&] { ++presses; });
    manager->unregisterHotkey();
    service.press();
    manager.reset();

    EXPECT_EQ(presses, 0);
    EXPECT_EQ(service.unregisterCount, 1);
    EXPECT_EQ(out.lines(), (QStringList{registered, released}));
}

TEST(HotkeyManagerTest, AnActionMayRegisterAgainWhileItRuns) {
    FakeHotkeyService service;
    CapturedStdout out;
    HotkeyManager manager(service);
    int runs = 0;
    std::function<void()> action = [&] {
        ++runs;
        manager.registerHotkey(action);
    };
    manager.registerHotkey(action);
    service.press();
    service.press();
    EXPECT_EQ(runs, 2);
}

// A desktop portal answers later: the line is printed when the outcome arrives, once per registration.
TEST(HotkeyManagerTest, AnOutcomeThatArrivesLaterIsPrintedThenWithTheDesktopsTrigger) {
    FakeHotkeyService service;
    service.nextStatus = hotkeyPendingStatus;
    CapturedStdout out;
    {
        HotkeyManager manager(service);
        ASSERT_TRUE(service.outcomeHandler);
        int presses = 0;
        manager.registerHotkey([&] { ++presses; });
        EXPECT_TRUE(out.lines().isEmpty()) << "nothing is known yet";
        service.outcomeHandler(0, QStringLiteral("Meta+Shift+M"));
        EXPECT_EQ(out.lines(), QStringList{QStringLiteral("✅ 热键已注册: Meta+Shift+M")});
        service.press();
        EXPECT_EQ(presses, 1);
    }
    EXPECT_EQ(out.lines().value(1), released) << "a registration that succeeded later is released at the end";
    EXPECT_EQ(service.unregisterCount, 1);
    EXPECT_FALSE(service.outcomeHandler) << "the manager's handler goes with it";
}

TEST(HotkeyManagerTest, WhereTheDesktopGivesNoHotKeyTheLinePointsToTheControlCommand) {
    for (const int status : {hotkeyUnavailableStatus, hotkeyUnassignedStatus}) {
        FakeHotkeyService service;
        service.nextStatus = hotkeyPendingStatus;
        CapturedStdout out;
        {
            HotkeyManager manager(service);
            manager.registerHotkey([] {});
            service.outcomeHandler(status, QString());
        }
        EXPECT_EQ(out.lines(),
                  QStringList{QStringLiteral("❌ 热键注册失败: %1 (桌面没有提供全局热键; 可在桌面的键盘设置"
                                             "中把 zandrel --toggle 绑定到一个快捷键)")
                                  .arg(status)});
        EXPECT_EQ(service.unregisterCount, 0);
    }
}

}  // namespace
