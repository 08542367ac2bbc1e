#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of the test's own (dbus-daemon), by default one that starts no service on demand
// (tests/support/bus-without-services.conf). It ends with the object. Main thread.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const QString& configFile = QString());
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A connection of this process to the bus; each name is a connection of its own.
    QDBusConnection connect(const QString& name);
    // The system environment with DBUS_SESSION_BUS_ADDRESS pointing here, for processes the test starts.
    QProcessEnvironment environment() const;

    static QString withoutServicesConfig();

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
