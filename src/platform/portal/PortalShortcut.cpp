#include "platform/portal/PortalShortcut.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
}

PortalShortcutList portalShortcutsIn(const QVariantMap& results) {
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.userType() == qMetaTypeId<PortalShortcutList>()) {
        return value.value<PortalShortcutList>();
    }
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return {};
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return {};
    }
    PortalShortcutList shortcuts;
    argument >> shortcuts;
    return shortcuts;
}
