#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/LocalizationManager.h"
#include "platform/qt/QSettingsStore.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::ScratchSettings;

TEST(AppLanguageTest, RawValuesAndOrder) {
    EXPECT_EQ(kAllAppLanguages[0], AppLanguage::english);
    EXPECT_EQ(rawValue(AppLanguage::chinese), "中文");
    EXPECT_EQ(appLanguageFromRawValue("EN"), AppLanguage::english);
    EXPECT_EQ(appLanguageFromRawValue("中文"), AppLanguage::chinese);
    EXPECT_FALSE(appLanguageFromRawValue("en"));
    EXPECT_EQ(nativeName(AppLanguage::chinese), "简体中文");
}

TEST(AppLanguageTest, DisplayNameFollowsTheLanguageRule) {
    EXPECT_EQ(displayName(GamepadButton::leftTrigger, AppLanguage::english), "L2 (LT)");
    EXPECT_EQ(displayName(GamepadButton::leftTrigger, AppLanguage::chinese), "左扳机 (L2)");
    EXPECT_EQ(displayName(KeyboardKey::space, AppLanguage::chinese), "空格");
}

// What the stored "AppLanguage" value does at start: the language, what is stored afterwards and how many
// times it is written (a recognised value is written again, the same string, as the language is set).
TEST(LocalizationManagerTest, StartsFromTheStoredValue) {
    struct Case {
        std::optional<QVariant> stored;
        AppLanguage expected;
        int writes;
    };
    const Case cases[] = {
        {std::nullopt, AppLanguage::english, 0},
        {QStringLiteral("EN"), AppLanguage::english, 1},
        {QStringLiteral("中文"), AppLanguage::chinese, 1},
        {QStringLiteral("en"), AppLanguage::english, 0},
        {QStringLiteral("English"), AppLanguage::english, 0},
        {QStringLiteral(""), AppLanguage::english, 0},
        // Not a string at all: a number, or the bytes of "中文".
        {QVariant(1), AppLanguage::english, 0},
        {QVariant(QStringLiteral("中文").toUtf8()), AppLanguage::english, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->toString().toStdString() : "(none)");
        FakeKeyValueStore settings;
        if (c.stored) {
            settings.values.insert(LocalizationManager::kSettingsKey, *c.stored);
        }
        LocalizationManager manager(settings);
        EXPECT_EQ(manager.currentLanguage(), c.expected);
        EXPECT_EQ(settings.writes.size(), c.writes);
        EXPECT_EQ(settings.value(LocalizationManager::kSettingsKey), c.stored) << "left as it was";
    }
}

// Every write notifies once and stores the raw value, also a write of the language already held.
TEST(LocalizationManagerTest, EveryWriteNotifiesOnceAndStores) {
    FakeKeyValueStore settings;
    LocalizationManager manager(settings);
    QSignalSpy changes(&manager, &LocalizationManager::currentLanguageChanged);
    const struct {
        AppLanguage language;
        const char* stored;
    } writes[] = {{AppLanguage::chinese, "中文"},
                  {AppLanguage::chinese, "中文"},
                  {AppLanguage::english, "EN"},
                  {AppLanguage::english, "EN"}};
    int count = 0;
    for (const auto& write : writes) {
        // Something else under the key first, so a write that is skipped shows.
        settings.values.insert(LocalizationManager::kSettingsKey, QStringLiteral("(before)"));
        manager.setCurrentLanguage(write.language);
        ++count;
        SCOPED_TRACE(count);
        EXPECT_EQ(manager.currentLanguage(), write.language);
        EXPECT_EQ(settings.value(LocalizationManager::kSettingsKey),
                  std::optional<QVariant>(QString::fromUtf8(write.stored)));
        EXPECT_EQ(settings.writes.size(), count);
        ASSERT_EQ(changes.count(), count);
        EXPECT_EQ(changes.back().at(0).value<AppLanguage>(), write.language);
    }
    EXPECT_EQ(settings.writes, QStringList(count, LocalizationManager::kSettingsKey)) << "no other key";
}

TEST(LocalizationManagerTest, TheChoiceSurvivesARestart) {
    ScratchSettings scratch;
    {
        QSettingsStore settings(scratch.filePath());
        LocalizationManager manager(settings);
        manager.setCurrentLanguage(AppLanguage::chinese);
        ASSERT_TRUE(settings.sync());
    }
    QSettingsStore settings(scratch.filePath());
    EXPECT_EQ(LocalizationManager(settings).currentLanguage(), AppLanguage::chinese);
    EXPECT_EQ(settings.value(LocalizationManager::kSettingsKey),
              std::optional<QVariant>(QStringLiteral("中文")));
}
