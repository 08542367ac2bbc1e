#include "platform/portal/PortalHotkeyService.h"

#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcut.h"
#include "platform/portal/PortalTrigger.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>

#include <memory>
#include <utility>

namespace {

const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Closing at exit waits this long at most for a portal that does not answer.
constexpr int kCloseTimeoutMs = 1000;
// Longer than any key repeat's delay (X's default is 660 ms) and far shorter than two deliberate presses.
constexpr qint64 kRepeatWindowMs = 1000;

QString randomToken() {
    return QStringLiteral("zandrel_%1").arg(QRandomGenerator::global()->generate());
}

class PortalHotkeyService final : public QObject, public HotkeyService {
    Q_OBJECT

public:
    explicit PortalHotkeyService(PortalHotkeyOptions options) : m_options(std::move(options)) {
        registerPortalShortcutTypes();
        if (m_options.sessionToken.isEmpty()) {
            m_options.sessionToken = randomToken();
        }
        // Presses are signals of the portal object: subscribed for the service's life.
        m_options.bus.connect(PortalRequest::kPortalService, PortalRequest::kPortalPath, kShortcutsInterface,
                              QStringLiteral("Activated"), this, SLOT(activated(QDBusMessage)));
        m_options.bus.connect(PortalRequest::kPortalService, PortalRequest::kPortalPath, kShortcutsInterface,
                              QStringLiteral("Deactivated"), this, SLOT(deactivated(QDBusMessage)));
    }

    ~PortalHotkeyService() override { closeSession(); }

    int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity,
                       std::function<void()> onPress) override {
        if (!m_options.bus.isConnected()) {
            m_onPress = nullptr;
            return hotkeyUnavailableStatus;
        }
        m_onPress = std::move(onPress);
        switch (m_state) {
            case State::bound:
                // A session binds its shortcuts once; its answer stands for every later registration.
                if (m_onOutcome) {
                    m_onOutcome(m_status, m_reportedTrigger);
                }
                return hotkeyPendingStatus;
            case State::creating:
            case State::binding:
                ++m_waitingRegistrations;
                return hotkeyPendingStatus;
            case State::none:
                break;
        }
        m_trigger = portalTrigger(key, modifiers);
        m_waitingRegistrations = 1;
        createSession();
        return hotkeyPendingStatus;
    }

    void unregisterHotkey() override {
        closeSession();
        m_onPress = nullptr;
    }

    void setOutcomeHandler(OutcomeHandler handler) override { m_onOutcome = std::move(handler); }

private slots:
    // Activated and Deactivated: (o session_handle, s shortcut_id, t timestamp, a{sv} options).
    void activated(const QDBusMessage& signal) {
        if (!isOurs(signal)) {
            return;
        }
        // Until the matching Deactivated, further Activated are the key repeating, each within the repeat
        // delay of the one before. One that comes later is a new press whose release went unreported
        // (kglobalaccel5 on a busy X server loses some releases).
        const bool isRepeat =
            m_isHeld && m_sinceActivated.isValid() && m_sinceActivated.elapsed() < kRepeatWindowMs;
        m_isHeld = true;
        m_sinceActivated.start();
        if (isRepeat) {
            return;
        }
        if (const std::function<void()> onPress = m_onPress) {
            onPress();
        }
    }

    void deactivated(const QDBusMessage& signal) {
        if (isOurs(signal)) {
            m_isHeld = false;
        }
    }

    // The portal ended the session on its own.
    void sessionClosed(const QVariantMap&) {
        forgetSession();
        m_onPress = nullptr;
    }

private:
    enum class State { none, creating, binding, bound };

    bool isOurs(const QDBusMessage& signal) const {
        const QVariantList arguments = signal.arguments();
        if (m_state != State::bound || arguments.size() < 2) {
            return false;
        }
        return arguments[0].value<QDBusObjectPath>().path() == m_sessionPath &&
               arguments[1].toString() == m_options.shortcutId;
    }

    QString nextRequestToken() {
        return QStringLiteral("zandrel_%1_%2").arg(++m_requests).arg(QRandomGenerator::global()->generate());
    }

    void createSession() {
        m_state = State::creating;
        m_sessionPath =
            PortalRequest::objectPath(m_options.bus, QStringLiteral("session"), m_options.sessionToken);
        const QVariantMap options{{QStringLiteral("session_handle_token"), m_options.sessionToken}};
        dropRequest();
        m_request = new PortalRequest(
            m_options.bus, kShortcutsInterface, QStringLiteral("CreateSession"), QVariantList{options},
            nextRequestToken(), [this](const PortalRequest::Answer& answer) { sessionCreated(answer); },
            this);
    }

    void sessionCreated(const PortalRequest::Answer& answer) {
        const QVariant handle = answer.results.value(QStringLiteral("session_handle"));
        const QString path = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                 ? handle.value<QDBusObjectPath>().path()
                                 : handle.toString();
        if (answer.isCallError || answer.response != 0 || path.isEmpty()) {
            forgetSession();
            finish(hotkeyUnavailableStatus, QString());
            return;
        }
        m_sessionPath = path;
        m_options.bus.connect(PortalRequest::kPortalService, m_sessionPath, kSessionInterface,
                              QStringLiteral("Closed"), this, SLOT(sessionClosed(QVariantMap)));
        m_state = State::binding;
        const PortalShortcutList shortcuts{
            {m_options.shortcutId,
             {{QStringLiteral("description"), m_options.description ? m_options.description() : QString()},
              {QStringLiteral("preferred_trigger"), m_trigger}}}};
        dropRequest();
        m_request = new PortalRequest(
            m_options.bus, kShortcutsInterface, QStringLiteral("BindShortcuts"),
            QVariantList{QVariant::fromValue(QDBusObjectPath(m_sessionPath)), QVariant::fromValue(shortcuts),
                         QString(), QVariantMap()},
            nextRequestToken(), [this](const PortalRequest::Answer& answer) { shortcutsBound(answer); },
            this);
    }

    void shortcutsBound(const PortalRequest::Answer& answer) {
        if (answer.isCallError || answer.response != 0) {
            // Declined: nothing of it may stay behind.
            closeSession();
            m_onPress = nullptr;
            finish(hotkeyUnavailableStatus, QString());
            return;
        }
        QString trigger;
        for (const PortalShortcut& shortcut : portalShortcutsIn(answer.results)) {
            if (shortcut.id == m_options.shortcutId) {
                trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
            }
        }
        m_state = State::bound;
        m_status = trigger.isEmpty() ? hotkeyUnassignedStatus : 0;
        finish(m_status, trigger);
    }

    // Reports the outcome to every registration that waited for it.
    void finish(int status, const QString& trigger) {
        dropRequest();
        m_reportedTrigger = trigger;
        for (int waiting = std::exchange(m_waitingRegistrations, 0); waiting > 0; --waiting) {
            if (m_onOutcome) {
                m_onOutcome(status, trigger);
            }
        }
    }

    void closeSession() {
        if (m_state == State::none) {
            return;
        }
        const QString path = m_sessionPath;
        forgetSession();
        // Waited for (briefly): at exit a message still queued would be dropped with the connection.
        const QDBusMessage close = QDBusMessage::createMethodCall(PortalRequest::kPortalService, path,
                                                                  kSessionInterface, QStringLiteral("Close"));
        m_options.bus.call(close, QDBus::Block, kCloseTimeoutMs);
    }

    void dropRequest() {
        if (m_request) {
            m_request->abandon();
            m_request = nullptr;
        }
    }

    void forgetSession() {
        if (!m_sessionPath.isEmpty()) {
            m_options.bus.disconnect(PortalRequest::kPortalService, m_sessionPath, kSessionInterface,
                                     QStringLiteral("Closed"), this, SLOT(sessionClosed(QVariantMap)));
        }
        dropRequest();
        m_state = State::none;
        m_sessionPath.clear();
        m_isHeld = false;
    }

    PortalHotkeyOptions m_options;
    State m_state = State::none;
    QString m_sessionPath;
    QString m_trigger;          // the preferred trigger proposed to the desktop
    QString m_reportedTrigger;  // the trigger the desktop named
    int m_status = 0;           // the outcome, once bound
    int m_waitingRegistrations = 0;
    int m_requests = 0;
    bool m_isHeld = false;
    QElapsedTimer m_sinceActivated;      // since the last Activated of the shortcut
    PortalRequest* m_request = nullptr;  // the request in flight, a child of this object
    std::function<void()> m_onPress;
    OutcomeHandler m_onOutcome;
};

}  // namespace

std::unique_ptr<HotkeyService> createPortalHotkeyService(PortalHotkeyOptions options) {
    return std::make_unique<PortalHotkeyService>(std::move(options));
}

#include "PortalHotkeyService.moc"
