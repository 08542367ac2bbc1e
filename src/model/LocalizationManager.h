#pragma once

#include "model/AppLanguage.h"

#include <QObject>

class KeyValueStore;

// Holds the interface language and remembers it under "AppLanguage". The application makes the one
// instance, on the user's settings, and hands it to everything that names things in the interface
// language. Main thread only.
class LocalizationManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppLanguage currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY
                   currentLanguageChanged)

public:
    // Reads the stored choice: none or an unknown value leaves English and stores nothing.
    explicit LocalizationManager(KeyValueStore& settings, QObject* parent = nullptr);

    AppLanguage currentLanguage() const { return m_currentLanguage; }
    // Every write notifies and stores the raw value, also when the language does not change.
    void setCurrentLanguage(AppLanguage language);

    static const QString kSettingsKey;

signals:
    void currentLanguageChanged(AppLanguage language);

private:
    KeyValueStore& m_settings;
    AppLanguage m_currentLanguage = AppLanguage::english;
};
