#include "portal/PortalStack.h"

#include "support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QMap>
#include <QThread>

#include <csignal>
#include <vector>

using namespace std::chrono_literals;

namespace {

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

PortalStack::PortalStack() : m_client(m_bus.connect(QStringLiteral("portal-stack-client"))) {
    if (!m_bus.isRunning() || !m_client.isConnected()) {
        m_error = QStringLiteral("no session bus");
        return;
    }
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // What the desktop session would export to services the bus starts on demand.
    const QMap<QString, QString> session{
        {QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY")},
        {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE")},
        {QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR")},
        {QStringLiteral("HOME"), m_config.path()},
        {QStringLiteral("XDG_CONFIG_HOME"), m_config.filePath(QStringLiteral("config"))},
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
    };
    QDBusMessage update = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    update << QVariant::fromValue(session);
    if (m_client.call(update, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage) {
        m_error = QStringLiteral("the bus did not take the activation environment");
        return;
    }
    QProcessEnvironment environment = m_bus.environment();
    for (auto it = session.begin(); it != session.end(); ++it) {
        environment.insert(it.key(), it.value());
    }
    m_globalAccel.setProcessEnvironment(environment);
    m_portal.setProcessEnvironment(environment);
    if (start(m_globalAccel, QStringLiteral("kglobalaccel5"), {}, QStringLiteral("org.kde.kglobalaccel"))) {
        start(m_portal, QStringLiteral("/usr/libexec/xdg-desktop-portal"), {QStringLiteral("--replace")},
              QStringLiteral("org.freedesktop.portal.Desktop"));
    }
}

PortalStack::~PortalStack() {
    // The services the bus started for the portal (its KDE backend, the permission store, the document
    // portal) are ended by their process ids, as the bus knows them.
    std::vector<pid_t> started;
    for (const char* name :
         {"org.freedesktop.impl.portal.desktop.kde", "org.freedesktop.impl.portal.PermissionStore",
          "org.freedesktop.portal.Documents"}) {
        const QDBusReply<uint> pid = m_client.interface()->servicePid(QString::fromLatin1(name));
        if (pid.isValid() && pid.value() > 0) {
            started.push_back(static_cast<pid_t>(pid.value()));
        }
    }
    stop(m_portal);
    stop(m_globalAccel);
    for (const pid_t pid : started) {
        ::kill(pid, SIGTERM);
    }
    for (const pid_t pid : started) {
        for (int tries = 0; tries < 50 && ::kill(pid, 0) == 0; ++tries) {
            QThread::msleep(100);
        }
        ::kill(pid, SIGKILL);
    }
}

bool PortalStack::start(QProcess& process, const QString& program, const QStringList& arguments,
                        const QString& busName) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool up = process.waitForStarted(5000) &&
                    testing_support::waitUntil(
                        [&] { return m_client.interface()->isServiceRegistered(busName).value(); }, 15s);
    if (!up) {
        m_error = QStringLiteral("%1 did not come up as %2").arg(program, busName);
    }
    return up;
}
