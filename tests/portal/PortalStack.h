#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// The desktop portal as a KDE Plasma desktop runs it, on the X server of DISPLAY and a session bus of its
// own: kglobalaccel5 (the key grabs), xdg-desktop-portal with XDG_CURRENT_DESKTOP=KDE, and its KDE backend,
// which the bus starts on demand with the same environment. Settings go to a scratch directory. Everything
// ends with the object. Main thread.
class PortalStack {
public:
    PortalStack();
    ~PortalStack();
    PortalStack(const PortalStack&) = delete;
    PortalStack& operator=(const PortalStack&) = delete;

    // Empty when every part came up, otherwise what did not.
    QString error() const { return m_error; }
    // A connection of this process to the stack's bus.
    QDBusConnection client() { return m_client; }

private:
    bool start(QProcess& process, const QString& program, const QStringList& arguments,
               const QString& busName);

    QTemporaryDir m_config;
    PrivateSessionBus m_bus{QStringLiteral("/usr/share/dbus-1/session.conf")};
    QDBusConnection m_client;
    QProcess m_globalAccel;
    QProcess m_portal;
    QString m_error;
};
