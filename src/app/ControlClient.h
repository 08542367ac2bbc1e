#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>

// The running program's control interface (ControlInterface.h), called from another process: the command
// line's verbs and a second start. No call starts a program (auto-start is off on every message). Main
// thread of a QCoreApplication; each call blocks, without an event loop, until the answer or a timeout.
class ControlClient {
public:
    explicit ControlClient(QDBusConnection bus = QDBusConnection::sessionBus());

    enum class Outcome {
        done,
        noBus,       // there is no session bus to ask on
        noInstance,  // nobody owns the application id
        failed,      // the instance did not answer, or answered with an error (in `error`)
    };
    struct Answer {
        Outcome outcome = Outcome::failed;
        QString error;
        QVariantMap properties;  // readProperties(): Enabled and Controller
    };

    // Calls `method` of the interface. An instance that owns the name but has not put its object on the bus
    // yet is starting: it is asked again until it answers, for at most kStartingTimeout.
    Answer call(const QString& method, const QVariantList& arguments = {});
    // Reads every property of the interface.
    Answer readProperties();
    // Waits until no process owns the application id any more (the instance has ended), for at most
    // `timeout`; whether it has ended.
    bool waitUntilEnded(std::chrono::milliseconds timeout);

    static constexpr std::chrono::seconds kStartingTimeout{10};

private:
    Answer send(const QString& interface, const QString& method, const QVariantList& arguments);

    QDBusConnection m_bus;
};
