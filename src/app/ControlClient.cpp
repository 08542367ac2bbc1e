#include "app/ControlClient.h"

#include "app/ControlInterface.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QThread>

namespace {

using Answer = ControlClient::Answer;
using Outcome = ControlClient::Outcome;

// How long one call may wait for its answer: the instance answers on its main thread, which a busy
// start-up or a key tap (50 ms) may hold for a moment, never for long.
constexpr int kCallTimeoutMs = 5000;
constexpr std::chrono::milliseconds kRetryPause{50};

bool isNoOwner(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// The name is owned, but the object or its interface is not there yet: the instance is starting.
bool isStarting(const QDBusError& error) {
    return error.type() == QDBusError::UnknownObject || error.type() == QDBusError::UnknownInterface ||
           error.type() == QDBusError::UnknownMethod;
}

Answer answerOf(Outcome outcome, QString error = {}) {
    Answer answer;
    answer.outcome = outcome;
    answer.error = std::move(error);
    return answer;
}

}  // namespace

ControlClient::ControlClient(QDBusConnection bus) : m_bus(std::move(bus)) {}

Answer ControlClient::call(const QString& method, const QVariantList& arguments) {
    return send(control_interface::interfaceName(), method, arguments);
}

Answer ControlClient::readProperties() {
    return send(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
                {control_interface::interfaceName()});
}

Answer ControlClient::send(const QString& interface, const QString& method, const QVariantList& arguments) {
    if (!m_bus.isConnected()) {
        return answerOf(Outcome::noBus);
    }
    QDBusMessage message = QDBusMessage::createMethodCall(control_interface::serviceName(),
                                                          control_interface::objectPath(), interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    const QDeadlineTimer starting(kStartingTimeout);
    for (;;) {
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            Answer answer = answerOf(Outcome::done);
            if (method == QLatin1String("GetAll") && !reply.arguments().isEmpty()) {
                answer.properties = qdbus_cast<QVariantMap>(reply.arguments().first());
            }
            return answer;
        }
        const QDBusError error(reply);
        if (isNoOwner(error)) {
            return answerOf(Outcome::noInstance);
        }
        if (!isStarting(error) || starting.hasExpired()) {
            return answerOf(Outcome::failed, error.message().isEmpty() ? error.name() : error.message());
        }
        QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
    }
}

bool ControlClient::waitUntilEnded(std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        const QDBusReply<bool> owned =
            m_bus.interface()->isServiceRegistered(control_interface::serviceName());
        if (owned.isValid() && !owned.value()) {
            return true;
        }
        // A bus that has gone (scripts/run stops its own with the program) holds no name any more.
        if (!owned.isValid() && !m_bus.isConnected()) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
}
