#include "app/ControlService.h"

#include "app/MappingArguments.h"
#include "controller/GameControllerManager.h"
#include "ui/ContentViewModel.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

ControlService::ControlService(ContentViewModel& model, GameControllerManager& manager, QDBusConnection bus,
                               QObject* parent)
    : QObject(parent),
      m_model(model),
      m_manager(manager),
      m_bus(std::move(bus)),
      m_announcedController(controller()) {
    connect(&m_model, &ContentViewModel::isEnabledChanged, this,
            [this](bool enabled) { announce(QStringLiteral("Enabled"), enabled); });
    connect(&m_manager, &GameControllerManager::isControllerConnectedChanged, this,
            &ControlService::controllerMayHaveChanged);
    connect(&m_manager, &GameControllerManager::connectedControllerNameChanged, this,
            &ControlService::controllerMayHaveChanged);
    if (m_bus.isConnected()) {
        m_isRegistered =
            m_bus.registerObject(control_interface::objectPath(), this,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    }
}

ControlService::~ControlService() {
    if (m_isRegistered) {
        m_bus.unregisterObject(control_interface::objectPath());
    }
}

bool ControlService::isEnabled() const {
    return m_model.isEnabled();
}

QString ControlService::controller() const {
    return m_manager.isControllerConnected() ? m_manager.connectedControllerName() : QString();
}

void ControlService::Toggle() {
    m_model.toggleEnabled();
}

void ControlService::SetEnabled(bool enabled) {
    m_model.setEnabled(enabled);
}

void ControlService::Show() {
    m_model.showWindow();
}

void ControlService::Quit() {
    m_model.quit();
}

void ControlService::SetMapping(const QString& button, const QString& target, const QStringList& modifiers,
                                const QString& behavior) {
    const auto parsedButton = mapping_arguments::parseButton(button);
    if (const auto* error = std::get_if<QString>(&parsedButton)) {
        return refuse(*error);
    }
    const auto action = mapping_arguments::parseAction(target, modifiers, behavior);
    if (const auto* error = std::get_if<QString>(&action)) {
        return refuse(*error);
    }
    m_model.setMapping(std::get<GamepadButton>(parsedButton), std::get<MappingAction>(action));
}

void ControlService::RemoveMapping(const QString& button) {
    const auto parsedButton = mapping_arguments::parseButton(button);
    if (const auto* error = std::get_if<QString>(&parsedButton)) {
        return refuse(*error);
    }
    m_model.removeMapping(std::get<GamepadButton>(parsedButton));
}

void ControlService::refuse(const QString& message) {
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs, message);
    }
}

// The manager writes the connection flag and the name one after the other: the name is announced once,
// when it has its new value.
void ControlService::controllerMayHaveChanged() {
    const QString now = controller();
    if (now != m_announcedController) {
        m_announcedController = now;
        announce(QStringLiteral("Controller"), now);
    }
}

void ControlService::announce(const QString& property, const QVariant& value) {
    if (!m_isRegistered) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(control_interface::objectPath(),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << control_interface::interfaceName() << QVariantMap{{property, value}} << QStringList();
    m_bus.send(signal);
}
