#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/LocalizationManager.h"
#include "platform/qt/QSettingsStore.h"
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

// What the stored "AppLanguage" value does at start: the language, and what is stored afterwards.
TEST(LocalizationManagerTest, StartsFromTheStoredValue) {
    struct Case {
        std::optional<QString> stored;
        AppLanguage expected;
        std::optional<QString> storedAfterwards;
    };
    const Case cases[] = {
        {std::nullopt, AppLanguage::english, std::nullopt},
        {QStringLiteral("EN"), AppLanguage::english, QStringLiteral("EN")},
        {QStringLiteral("中文"), AppLanguage::chinese, QStringLiteral("中文")},
        {QStringLiteral("en"), AppLanguage::english, QStringLiteral("en")},
        {QStringLiteral("English"), AppLanguage::english, QStringLiteral("English")},
    };
    for (const Case& c : cases) {
        ScratchSettings scratch;
        if (c.stored) {
            QSettingsStore seed(scratch.filePath());
            seed.setValue(LocalizationManager::kSettingsKey, *c.stored);
            ASSERT_TRUE(seed.sync());
        }
        QSettingsStore settings(scratch.filePath());
        LocalizationManager manager(settings);
        EXPECT_EQ(manager.currentLanguage(), c.expected);
        const auto after = settings.value(LocalizationManager::kSettingsKey);
        EXPECT_EQ(after.has_value(), c.storedAfterwards.has_value());
        if (after && c.storedAfterwards) {
            EXPECT_EQ(after->toString(), *c.storedAfterwards);
        }
    }
}

TEST(LocalizationManagerTest, EveryWriteNotifiesAndStoresAndSurvivesARestart) {
    ScratchSettings scratch;
    {
        QSettingsStore settings(scratch.filePath());
        LocalizationManager manager(settings);
        QSignalSpy changes(&manager, &LocalizationManager::currentLanguageChanged);
        manager.setCurrentLanguage(AppLanguage::chinese);
        manager.setCurrentLanguage(AppLanguage::chinese);
        EXPECT_EQ(changes.count(), 2);
        EXPECT_EQ(settings.value(LocalizationManager::kSettingsKey)->toString(), "中文");
        ASSERT_TRUE(settings.sync());
    }
    QSettingsStore settings(scratch.filePath());
    EXPECT_EQ(LocalizationManager(settings).currentLanguage(), AppLanguage::chinese);
}
