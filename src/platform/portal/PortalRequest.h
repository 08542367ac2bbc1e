#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// One call of a desktop portal method that answers through a Request object: the call, then the
// Response signal on the object the call names. Since the object's path follows from the handle_token and
// this connection's unique name (/org/freedesktop/portal/desktop/request/SENDER/TOKEN), the Response is
// subscribed before the call goes out, so an answer sent before the call's own reply is not lost; when the
// portal names another path (portals before 0.9) the subscription moves there. Main thread only.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    struct Answer {
        bool isCallError = false;  // the call itself failed: no portal, no such interface, no reply
        QString error;             // the D-Bus error's name and message then
        uint response = 2;         // 0 done, 1 cancelled by the user, 2 ended otherwise
        QVariantMap results;
    };

    static const QString kPortalService;
    static const QString kPortalPath;

    // Calls `method` of `interface` on the portal with `arguments`, whose last one is the options map;
    // `token` goes into it as handle_token. `onAnswer` runs once, later, unless the request is abandoned or
    // destroyed first.
    PortalRequest(QDBusConnection bus, const QString& interface, const QString& method,
                  QVariantList arguments, const QString& token, std::function<void(const Answer&)> onAnswer,
                  QObject* parent = nullptr);
    ~PortalRequest() override;

    // No answer will be delivered; the object deletes itself once control is back in the event loop (it
    // may be abandoned from within its own answer).
    void abandon();

    // The path of a portal object of this connection: "request" or "session" objects by token.
    static QString objectPath(const QDBusConnection& bus, const QString& kind, const QString& token);

private slots:
    void response(uint response, const QVariantMap& results);

private:
    void subscribe(const QString& path);
    void unsubscribe();
    void finish(const Answer& answer);

    QDBusConnection m_bus;
    QString m_path;  // the Request object subscribed to; empty once answered
    std::function<void(const Answer&)> m_onAnswer;
};
