#pragma once

#include "model/ButtonMapping.h"

#include <QList>
#include <QObject>

#include <optional>

class KeyValueStore;

// The user's button mapping list: loaded from the defaults database (or the eight defaults), saved after
// every change. Records with a mouse target are stored under kMouseSettingsKey (see ButtonMapping.h); that
// key is written only once a list has held one. When another program changes the database, the list is loaded
// again as at the start: the stored list, or the defaults (saved) when there is none or it cannot be read.
// Main thread only.
class MappingStore : public QObject {
    Q_OBJECT

public:
    // Loads; from then on the store answers `settings`' changed-outside handler.
    explicit MappingStore(KeyValueStore& settings, QObject* parent = nullptr);
    ~MappingStore() override;

    const QList<ButtonMapping>& mappings() const { return m_mappings; }

    // Replaces the first record of the button (with a new id) or appends one, then saves.
    void updateMapping(GamepadButton button, KeyboardKey key);
    void updateMapping(GamepadButton button, const MappingAction& action);
    // Removes every record of the button, then saves. Nothing happens when it has none.
    void removeMapping(GamepadButton button);
    // The key of the first record of the button.
    std::optional<KeyboardKey> getKeyboardKey(GamepadButton button) const;
    // The action of the first record of the button.
    std::optional<MappingAction> action(GamepadButton button) const;

    void saveMappings();

    static QList<ButtonMapping> defaultMappings();

    static const QString kSettingsKey;
    // Where bytes that could not be decoded are kept before the defaults replace them.
    static const QString kUnreadableKey;
    static const QString kMouseSettingsKey;
    static const QString kMouseUnreadableKey;

signals:
    // Once per change of the list.
    void mappingsChanged(const QList<ButtonMapping>& mappings);

private:
    // The stored list, or the defaults; the list changes (and notifies) only when it differs.
    void load();
    // The stored list; empty when there is none, or it cannot be decoded (its bytes are then kept). Mouse
    // records that cannot be decoded are left out (their bytes kept). Says what it had to make of them.
    QList<ButtonMapping> loadMappings();
    // The defaults are about to replace a list that is gone or unreadable: its mouse records go with it,
    // their bytes kept under kMouseUnreadableKey (an empty mouse document is not worth keeping).
    void keepMouseRecordsAside();
    // Keeps the value under `key` under `keptUnder`, as the database holds it, before it is written over.
    // `keptUnder`, or empty when the copy could not be written (the value is then still where it was).
    QString keepUnreadable(const QString& key, const QString& keptUnder);
    void reportDegraded(const QList<DegradedRecord>& degraded);
    // One line for each button with both a key and a mouse record, naming what a press sends.
    void reportButtonsInBothDocuments(const QList<ButtonMapping>& mappings);
    // Writes the list; false when it could not be written.
    bool save();
    void createDefaultMappings();
    void setMappings(QList<ButtonMapping> mappings);

    KeyValueStore& m_settings;
    QList<ButtonMapping> m_mappings;
};
