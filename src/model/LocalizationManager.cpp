#include "model/LocalizationManager.h"

#include "interfaces/KeyValueStore.h"

const QString LocalizationManager::kSettingsKey = QStringLiteral("AppLanguage");

LocalizationManager::LocalizationManager(KeyValueStore& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    const std::optional<QVariant> stored = m_settings.value(kSettingsKey);
    if (!stored || stored->typeId() != QMetaType::QString) {
        return;
    }
    if (const auto language = appLanguageFromRawValue(stored->toString())) {
        setCurrentLanguage(*language);
    }
}

void LocalizationManager::setCurrentLanguage(AppLanguage language) {
    m_currentLanguage = language;
    emit currentLanguageChanged(language);
    m_settings.setValue(kSettingsKey, rawValue(language));
}
