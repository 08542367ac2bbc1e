#pragma once

#include "interfaces/KeyValueStore.h"

#include <QMap>
#include <QStringList>

// Settings held in memory only: nothing is read from or written to a file. Main thread only.
class FakeKeyValueStore final : public KeyValueStore {
public:
    std::optional<QVariant> value(const QString& key) const override {
        const auto found = values.constFind(key);
        return found == values.cend() ? std::nullopt : std::optional(*found);
    }
    std::optional<QByteArray> storedText(const QString& key) const override {
        const auto found = values.constFind(key);
        if (found == values.cend()) {
            return std::nullopt;
        }
        return found->typeId() == QMetaType::QByteArray ? found->toByteArray() : found->toString().toUtf8();
    }
    void setValue(const QString& key, const QVariant& value) override {
        values.insert(key, value);
        writes.append(key);
    }
    bool sync() override { return syncSucceeds; }
    QString location() const override { return QStringLiteral("(memory)"); }
    void setChangedOutsideHandler(std::function<void()> handler) override {
        changedOutside = std::move(handler);
    }

    // Another program stores `value` under `key`: the value changes and the handler runs.
    void changeOutside(const QString& key, const QVariant& value) {
        values.insert(key, value);
        if (changedOutside) {
            changedOutside();
        }
    }

    QMap<QString, QVariant> values;
    QStringList writes;  // the key of every setValue, in order: a write of the value held counts too
    bool syncSucceeds = true;
    std::function<void()> changedOutside;
};
