#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The per-user defaults database: values under string keys. Main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or none when the key holds nothing. A byte blob reads back as a QByteArray and
    // a string as a QString.
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    // The value as the database holds it, for keeping one this program cannot use exactly as it was: a byte
    // blob's bytes, any other value's text as written (what the database made of the text, a string with
    // its escapes undone or a list, may not give it back). None when the key holds nothing.
    virtual std::optional<QByteArray> storedText(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Writes pending changes to permanent storage; false when this attempt could not write them (the
    // values in memory stay as set, and the next attempt tries again).
    virtual bool sync() = 0;
    // Where the values live, for diagnostics (a file path).
    virtual QString location() const = 0;
    // `handler` runs on the main thread, from the event loop, after another program changed the stored
    // values; value() then reads what the other program stored (with this program's changes not yet
    // written on top). One handler at a time; an empty one removes it.
    virtual void setChangedOutsideHandler(std::function<void()> handler) = 0;
};
