#include "SniHostView.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>

namespace {

// Over a bus connection of its own, as a host's would be.
QDBusMessage callOnBus(const QDBusMessage& call) {
    static QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tray-host-view");
    return bus.call(call, QDBus::BlockWithGui, 5000);
}

MenuNode readNode(const QDBusArgument& argument) {
    MenuNode node;
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        node.children << readNode(child.variant().value<QDBusArgument>());
    }
    argument.endArray();
    argument.endStructure();
    return node;
}

// A key equivalent as the menu exports it: a list of key chords, each a list of names.
QString shortcutOf(const MenuNode& node) {
    if (!node.properties.contains("shortcut")) {
        return {};
    }
    const QDBusArgument argument = node.properties["shortcut"].value<QDBusArgument>();
    QStringList chords;
    argument.beginArray();
    while (!argument.atEnd()) {
        QStringList keys;
        argument >> keys;
        chords << keys.join('+');
    }
    argument.endArray();
    return chords.join(' ');
}

}  // namespace

QVariant busProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    const QDBusMessage reply = callOnBus(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments()[0].value<QDBusVariant>().variant();
}

QStringList registeredItems() {
    return busProperty(kSniWatcherService, "/StatusNotifierWatcher", kSniWatcherService,
                       "RegisteredStatusNotifierItems")
        .toStringList();
}

bool hasSniWatcher() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kSniWatcherService).value();
}

QVariant ExportedItem::property(const QString& name) const {
    return busProperty(service, path, "org.kde.StatusNotifierItem", name);
}

QString ExportedItem::menuPath() const {
    return property("Menu").value<QDBusObjectPath>().path();
}

MenuNode ExportedItem::layout() const {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, menuPath(), "com.canonical.dbusmenu", "GetLayout");
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = callOnBus(call);
    return reply.arguments().size() == 2 ? readNode(reply.arguments()[1].value<QDBusArgument>()) : MenuNode{};
}

QStringList ExportedItem::describeMenu() const {
    QStringList lines;
    for (const MenuNode& node : layout().children) {
        if (node.properties.value("type").toString() == "separator") {
            lines << "-";
            continue;
        }
        lines << QStringLiteral("%1|%2|%3")
                     .arg(node.properties.value("label").toString(),
                          node.properties.value("enabled", true).toBool() ? "on" : "off", shortcutOf(node));
    }
    return lines;
}

bool ExportedItem::click(const QString& label) const {
    for (const MenuNode& node : layout().children) {
        if (node.properties.value("label").toString() == label) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(service, menuPath(), "com.canonical.dbusmenu", "Event");
            call << node.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
                 << static_cast<uint>(QDateTime::currentSecsSinceEpoch());
            return callOnBus(call).type() == QDBusMessage::ReplyMessage;
        }
    }
    return false;
}

ExportedItem itemFrom(const QString& registration) {
    const qsizetype slash = registration.indexOf('/');
    if (slash < 0) {
        return {registration, "/StatusNotifierItem"};
    }
    return {registration.left(slash), registration.mid(slash)};
}
