#pragma once

#include "model/ButtonMapping.h"

#include <QList>
#include <QObject>

#include <optional>

class KeyValueStore;

// The user's button-to-key list: loaded from the defaults database (or the eight defaults), saved after
// every change. Main thread only.
class MappingStore : public QObject {
    Q_OBJECT

public:
    explicit MappingStore(KeyValueStore& settings, QObject* parent = nullptr);

    const QList<ButtonMapping>& mappings() const { return m_mappings; }

    // Replaces the first record of the button (with a new id) or appends one, then saves.
    void updateMapping(GamepadButton button, KeyboardKey key);
    // Removes every record of the button, then saves. Nothing happens when it has none.
    void removeMapping(GamepadButton button);
    // The key of the first record of the button.
    std::optional<KeyboardKey> getKeyboardKey(GamepadButton button) const;

    void saveMappings();

    static QList<ButtonMapping> defaultMappings();

    static const QString kSettingsKey;
    // Where bytes that could not be decoded are kept before the defaults replace them.
    static const QString kUnreadableKey;

signals:
    // Once per change of the list.
    void mappingsChanged(const QList<ButtonMapping>& mappings);

private:
    void loadMappings();
    void createDefaultMappings();
    void setMappings(QList<ButtonMapping> mappings);

    KeyValueStore& m_settings;
    QList<ButtonMapping> m_mappings;
};
