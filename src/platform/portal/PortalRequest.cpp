#include "platform/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

}  // namespace

const QString PortalRequest::kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalRequest::kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

PortalRequest::PortalRequest(QDBusConnection bus, const QString& interface, const QString& method,
                             QVariantList arguments, const QString& token,
                             std::function<void(const Answer&)> onAnswer, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_onAnswer(std::move(onAnswer)) {
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    subscribe(objectPath(m_bus, QStringLiteral("request"), token));

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            Answer answer;
            answer.isCallError = true;
            answer.error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
            finish(answer);
            return;
        }
        // Answered already, or the portal named the path we are subscribed to.
        if (m_path.isEmpty() || reply.value().path() == m_path) {
            return;
        }
        unsubscribe();
        subscribe(reply.value().path());
    });
}

PortalRequest::~PortalRequest() {
    unsubscribe();
}

QString PortalRequest::objectPath(const QDBusConnection& bus, const QString& kind, const QString& token) {
    // The unique name ":1.42" becomes "1_42".
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(kPortalPath, kind, sender, token);
}

void PortalRequest::abandon() {
    unsubscribe();
    m_onAnswer = nullptr;
    deleteLater();
}

void PortalRequest::response(uint response, const QVariantMap& results) {
    Answer answer;
    answer.response = response;
    answer.results = results;
    finish(answer);
}

void PortalRequest::subscribe(const QString& path) {
    m_path = path;
    m_bus.connect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(response(uint, QVariantMap)));
}

void PortalRequest::unsubscribe() {
    if (m_path.isEmpty()) {
        return;
    }
    m_bus.disconnect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
    m_path.clear();
}

void PortalRequest::finish(const Answer& answer) {
    if (m_path.isEmpty()) {
        return;
    }
    unsubscribe();
    // The callback may abandon this request.
    if (const auto onAnswer = std::move(m_onAnswer)) {
        onAnswer(answer);
    }
}
