#pragma once

#include "platform/KeyValueStore.h"

#include <QSettings>

#include <memory>

// The defaults database on QSettings' INI files (on Linux ~/.config/Zandrel/Zandrel.conf). QSettings
// writes atomically: a temporary file, then a rename.
class QSettingsStore final : public KeyValueStore {
public:
    // The user's settings: organisation "Zandrel", application "Zandrel".
    QSettingsStore();
    // A settings file of its own, for tests and tools.
    explicit QSettingsStore(const QString& filePath);

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    bool sync() override;
    QString location() const override;

private:
    void keepUnreadableFile();

    std::unique_ptr<QSettings> m_settings;
};
