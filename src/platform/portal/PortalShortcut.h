#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One shortcut as the GlobalShortcuts portal passes it, D-Bus type (sa{sv}): its id and its properties
// ("description" and "preferred_trigger" going in; "description" and "trigger_description" coming back).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcutList)

// Registers the two types with Qt D-Bus (a(sa{sv})); idempotent. Main thread.
void registerPortalShortcutTypes();

// The shortcuts in a portal's results ("shortcuts", a(sa{sv})); empty when absent or of another type.
PortalShortcutList portalShortcutsIn(const QVariantMap& results);
