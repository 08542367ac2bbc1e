#pragma once

#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// StatusNotifierItems as a tray host sees them over the session bus: what the watcher has registered, an
// item's properties and its exported menu, and a click on one of its entries. Calls wait with the event
// loop running, so an item that lives in the calling process can answer.

// Ayatana's indicator service: the StatusNotifierWatcher, reporting a host, as the panels of GNOME (with
// the AppIndicator extension), KDE, Xfce and MATE do.
inline const QString kSniHostProgram =
    QStringLiteral("/usr/libexec/ayatana-indicator-application/ayatana-indicator-application-service");
inline const QString kSniWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The items the watcher knows: "service/path" or a bus name, as each item registered itself.
QStringList registeredItems();
// Whether the watcher is on the bus.
bool hasSniWatcher();

QVariant busProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name);

// One entry of an exported menu (com.canonical.dbusmenu).
struct MenuNode {
    int id = 0;
    QVariantMap properties;
    QList<MenuNode> children;
};

// The status item as the tray host sees it over D-Bus.
struct ExportedItem {
    QString service;
    QString path;

    QVariant property(const QString& name) const;
    QString menuPath() const;
    MenuNode layout() const;
    // Title, enabled state and key equivalent of every entry ("-" for a separator).
    QStringList describeMenu() const;
    // Chooses the entry labelled `label`, as the host does when the user clicks it.
    bool click(const QString& label) const;
};

// The item of one registration ("service/path", or a bus name for the default path).
ExportedItem itemFrom(const QString& registration);
