#pragma once

#include "app/ControlInterface.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

class ContentViewModel;
class GameControllerManager;

// The control interface (ControlInterface.h) of the running program, on the session bus. Each method runs
// the window's own code, so every surface stays in step: Toggle and SetEnabled the one mapping change
// handler (the checkbox, the tray menu, the OFFLINE tag and the log follow), Show the status menu's
// "Show Window", Quit its "Quit" (the orderly exit), SetMapping and RemoveMapping the key picker's way of
// storing a mapping (a bad value is answered with InvalidArgs and changes nothing). Enabled and Controller
// are announced with PropertiesChanged when they change, whatever changed them.
//
// Threads: created, used and destroyed on the main thread. QtDBus delivers the calls to the object's
// thread, the main one, from its event loop; a call that arrives before the loop runs waits for it.
class ControlService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", ZANDREL_CONTROL_INTERFACE)
    Q_PROPERTY(bool Enabled READ isEnabled)
    Q_PROPERTY(QString Controller READ controller)

public:
    // Puts the object on `bus` at the interface's path; `model` and `manager` must outlive it. Without a
    // bus the object exists but nobody can call it.
    ControlService(ContentViewModel& model, GameControllerManager& manager,
                   QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~ControlService() override;

    bool isEnabled() const;
    QString controller() const;

public slots:
    void Toggle();
    void SetEnabled(bool enabled);
    void Show();
    void Quit();
    void SetMapping(const QString& button, const QString& target, const QStringList& modifiers,
                    const QString& behavior);
    void RemoveMapping(const QString& button);

private:
    void controllerMayHaveChanged();
    // Answers a call with InvalidArgs and `message`.
    void refuse(const QString& message);
    void announce(const QString& property, const QVariant& value);

    ContentViewModel& m_model;
    GameControllerManager& m_manager;
    QDBusConnection m_bus;
    bool m_isRegistered = false;
    QString m_announcedController;
};
