#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The per-user defaults database: values under string keys. Main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or none when the key holds nothing. A byte blob reads back as a QByteArray and
    // a string as a QString.
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Writes pending changes to permanent storage; false when they could not be written (the values in
    // memory stay as set).
    virtual bool sync() = 0;
    // Where the values live, for diagnostics (a file path).
    virtual QString location() const = 0;
};
