// A stand-in for the desktop portal's GlobalShortcuts, written from its documented interface
// (org.freedesktop.portal.GlobalShortcuts, .Request and .Session, as xdg-desktop-portal's XML describes
// them), so tests can play desktops that accept, decline or bind no key. Every Response is sent before the
// reply to the call that caused it: a client that subscribed only after the reply misses it, as it could
// with the real portal.
//
// fake_portal [--answer=accept|cancel|unassigned] [--trigger=TEXT] [--no-global-shortcuts]
// Prints one line per call it receives. org.zandrel.test.FakePortal.Press(session, id, repeats) on /control
// sends Activated (1 + repeats times, as key repeat does) and then Deactivated to the session's owner;
// PressWithoutRelease(session, id) sends Activated alone.
#include "platform/portal/PortalShortcut.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QMap>

#include <cstdio>

namespace {

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// ":1.42" as the portal writes it in object paths.
QString senderElement(const QString& uniqueName) {
    return uniqueName.mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

struct Options {
    QString answer = QStringLiteral("accept");
    QString trigger = QStringLiteral("Meta+Shift+M");
    bool withGlobalShortcuts = true;
};

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")

public:
    Session(QString path, QString owner) : m_path(std::move(path)), m_owner(std::move(owner)) {}
    QString owner() const { return m_owner; }

public slots:
    void Close() {
        say(QStringLiteral("Close %1").arg(m_path));
        QDBusConnection::sessionBus().unregisterObject(m_path);
        deleteLater();
    }

private:
    QString m_path;
    QString m_owner;
};

class GlobalShortcuts : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")

public:
    explicit GlobalShortcuts(Options options) : m_options(std::move(options)) {}

    // The owner of `session`, when it is a session of this portal.
    QString ownerOf(const QString& session) const {
        const Session* found = m_sessions.value(session);
        return found ? found->owner() : QString();
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        const QString sender = message().service();
        const QString sessionPath =
            QStringLiteral("%1/session/%2/%3")
                .arg(kPortalPath, senderElement(sender),
                     options.value(QStringLiteral("session_handle_token")).toString());
        say(QStringLiteral("CreateSession %1").arg(sessionPath));
        auto* session = new Session(sessionPath, sender);
        QDBusConnection::sessionBus().registerObject(sessionPath, session, QDBusConnection::ExportAllSlots);
        m_sessions.insert(sessionPath, session);
        connect(session, &QObject::destroyed, this, [this, sessionPath] { m_sessions.remove(sessionPath); });
        return respond(options, 0, {{QStringLiteral("session_handle"), sessionPath}});
    }

    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session, const PortalShortcutList& shortcuts,
                                  const QString&, const QVariantMap& options) {
        for (const PortalShortcut& shortcut : shortcuts) {
            say(QStringLiteral("BindShortcuts %1 %2 preferred_trigger=%3 description=%4")
                    .arg(session.path(), shortcut.id,
                         shortcut.properties.value(QStringLiteral("preferred_trigger")).toString(),
                         shortcut.properties.value(QStringLiteral("description")).toString()));
        }
        if (m_options.answer == QLatin1String("cancel")) {
            return respond(options, 1, {});
        }
        PortalShortcutList bound;
        for (const PortalShortcut& shortcut : shortcuts) {
            const QString trigger =
                m_options.answer == QLatin1String("unassigned") ? QString() : m_options.trigger;
            bound << PortalShortcut{
                shortcut.id,
                {{QStringLiteral("description"), shortcut.properties.value("description")},
                 {QStringLiteral("trigger_description"), trigger}}};
        }
        return respond(options, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
    }

private:
    // Sends the Response of a request to its caller, then lets the reply follow.
    QDBusObjectPath respond(const QVariantMap& options, uint code, const QVariantMap& results) {
        const QString requestPath = QStringLiteral("%1/request/%2/%3")
                                        .arg(kPortalPath, senderElement(message().service()),
                                             options.value(QStringLiteral("handle_token")).toString());
        QDBusMessage response = QDBusMessage::createTargetedSignal(
            message().service(), requestPath, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        response << code << results;
        connection().send(response);
        return QDBusObjectPath(requestPath);
    }

    Options m_options;
    QMap<QString, Session*> m_sessions;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zandrel.test.FakePortal")

public:
    explicit Control(const GlobalShortcuts* shortcuts) : m_shortcuts(shortcuts) {}

public slots:
    void Press(const QString& session, const QString& shortcutId, int repeats) {
        const QString owner = m_shortcuts ? m_shortcuts->ownerOf(session) : QString();
        if (owner.isEmpty()) {
            say(QStringLiteral("Press: no session %1").arg(session));
            return;
        }
        for (int i = 0; i <= repeats; ++i) {
            send(owner, QStringLiteral("Activated"), session, shortcutId);
        }
        send(owner, QStringLiteral("Deactivated"), session, shortcutId);
    }

    // A press whose release the desktop never reports.
    void PressWithoutRelease(const QString& session, const QString& shortcutId) {
        const QString owner = m_shortcuts ? m_shortcuts->ownerOf(session) : QString();
        if (!owner.isEmpty()) {
            send(owner, QStringLiteral("Activated"), session, shortcutId);
        }
    }

private:
    static void send(const QString& owner, const QString& name, const QString& session, const QString& id) {
        QDBusMessage signal =
            QDBusMessage::createTargetedSignal(owner, kPortalPath, kShortcutsInterface, name);
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id
               << static_cast<qulonglong>(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
        QDBusConnection::sessionBus().send(signal);
    }

    const GlobalShortcuts* m_shortcuts;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    registerPortalShortcutTypes();
    Options options;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--answer="))) {
            options.answer = argument.section(QLatin1Char('='), 1);
        } else if (argument.startsWith(QLatin1String("--trigger="))) {
            options.trigger = argument.section(QLatin1Char('='), 1);
        } else if (argument == QLatin1String("--no-global-shortcuts")) {
            options.withGlobalShortcuts = false;
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    GlobalShortcuts shortcuts(options);
    Control control(options.withGlobalShortcuts ? &shortcuts : nullptr);
    if (options.withGlobalShortcuts) {
        bus.registerObject(kPortalPath, &shortcuts, QDBusConnection::ExportAllSlots);
    }
    bus.registerObject(QStringLiteral("/control"), &control, QDBusConnection::ExportAllSlots);
    if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        say(QStringLiteral("cannot own org.freedesktop.portal.Desktop"));
        return 1;
    }
    say(QStringLiteral("ready"));
    return QCoreApplication::exec();
}

#include "fake_portal.moc"
