#include "controller/GameControllerManager.h"

#include "controller/ControllerMessages.h"
#include "controller/EventLogText.h"
#include "controller/RealtimeProbe.h"
#include "controller/XboxDriverCheck.h"
#include "model/LocalizationManager.h"
#include "output/ActionName.h"
#include "output/JoystickMouseController.h"
#include "output/KeyboardSimulator.h"
#include "platform/InputOutput.h"
#include "platform/MainQueue.h"

#include <QPointer>
#include <QSysInfo>

namespace msg = controller_messages;

GameControllerManager::GameControllerManager(ControllerManagerServices services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_joystickMouseController(new JoystickMouseController(services.output, this)),
      m_poller([this](GamepadButton button) { handlePolledPress(button); }) {
    connect(&m_eventLog, &EventLog::changed, this, &GameControllerManager::debugLogsChanged);
    addLog(msg::appStarted());
    check360ControllerDriver();
    checkAccessibilityPermission();
    m_services.controllers.addObserver(this);
    checkForControllers();
}

GameControllerManager::~GameControllerManager() {
    m_poller.stop();
    if (m_probe) {
        m_probe->stop();
    }
    m_services.controllers.removeObserver(this);
}

// --- Discovery and attach ---------------------------------------------------------------------------

void GameControllerManager::checkForControllers() {
    const auto controllers = m_services.controllers.controllers();
    addLog(msg::scanFound(static_cast<qsizetype>(controllers.size())));
    if (controllers.empty()) {
        addLog(msg::noControllerFound());
        return;
    }
    connectToController(controllers.front());
}

void GameControllerManager::controllerDidConnect(const std::shared_ptr<Controller>& controller) {
    if (!controller) {
        return;
    }
    addLog(msg::controllerConnected());
    connectToController(controller);
}

void GameControllerManager::controllerDidDisconnect(const std::shared_ptr<Controller>& controller) {
    addLog(msg::controllerDisconnected());
    if (const auto gamepad = controller ? controller->extendedGamepad() : nullptr) {
        m_poller.table().forget(gamepad.get());
        // Its presses that have not become taps yet go with it, and what it holds comes up.
        m_services.keyboard.dropPendingTaps(gamepad.get());
        m_services.keyboard.endHolds(gamepad.get());
    }
    // Another controller going away leaves the attached one attached.
    if (!controller || controller != m_currentController) {
        return;
    }
    m_currentController.reset();
    postToMain(this, [this] {
        m_isControllerConnected = false;
        emit isControllerConnectedChanged();
        m_connectedControllerName.clear();
        emit connectedControllerNameChanged();
    });
    const auto remaining = m_services.controllers.controllers();
    if (!remaining.empty()) {
        connectToController(remaining.front());
    }
}

void GameControllerManager::connectToController(const std::shared_ptr<Controller>& controller) {
    // The controller that gives way lets go of what it holds.
    if (m_currentController && m_currentController != controller) {
        if (const auto previous = m_currentController->extendedGamepad()) {
            m_services.keyboard.endHolds(previous.get());
        }
    }
    m_currentController = controller;
    const QString name = controller->vendorName().value_or(QStringLiteral("未知手柄"));
    const QString category = controller->productCategory();
    const ControllerType type = identifyControllerType(controller->vendorName(), category);
    queueWrite(&GameControllerManager::m_detectedControllerType,
               &GameControllerManager::detectedControllerTypeChanged, type);

    m_services.controllers.setShouldMonitorBackgroundEvents(true);
    addLog(msg::backgroundEventsEnabled());
    addLog(msg::attached(withControlCharactersReplaced(name)));
    addLog(msg::productCategory(withControlCharactersReplaced(category)));
    addLog(msg::identifiedType(logName(type)));
    postToMain(this, [this, name, category] {
        m_isControllerConnected = true;
        emit isControllerConnectedChanged();
        m_connectedControllerName = name;
        emit connectedControllerNameChanged();
        m_gamepadType = category;
        emit gamepadTypeChanged();
    });

    const std::shared_ptr<GamepadProfile> gamepad = controller->extendedGamepad();
    if (gamepad) {
        addLog(msg::extendedGamepadFound());
    } else if (controller->hasMicroGamepad()) {
        // No SDL device has this profile; the line is there for controller services whose devices do.
        addLog(msg::microGamepadFound());
    } else {
        addLog(msg::standardGamepadFound());
    }
    queueWrite(&GameControllerManager::m_isExtendedGamepad, &GameControllerManager::isExtendedGamepadChanged,
               gamepad != nullptr);

    if (gamepad) {
        addLog(msg::configuringExtendedGamepad());
        setupExtendedGamepadHandlers(gamepad);
    } else {
        // No key output from this controller; a poller of an earlier one keeps running.
        addLog(msg::notExtendedGamepad());
        addLog(msg::mayNeedDriver());
    }
}

void GameControllerManager::setupExtendedGamepadHandlers(const std::shared_ptr<GamepadProfile>& gamepad) {
    addLog(msg::settingUpHandlers());
    m_joystickMouseController->setup(gamepad);
    addLog(msg::stickMouseConfigured());
    // Presses that ended before the first attach of the profile never fire; one still held is sent at the
    // first tick with mapping on.
    startPolling(gamepad);

    const GamepadProfile* profile = gamepad.get();
    for (GamepadButton button : kAllGamepadButtons) {
        if (!gamepad->hasElement(button)) {
            continue;
        }
        // The profile owns its handlers, so the handler refers to it by address only.
        gamepad->setPressedChangedHandler(
            button, [manager = QPointer(this), profile, button](const ButtonChange& change) {
                if (!manager) {
                    return;
                }
                if (change.pressed) {
                    manager->handlePressEvent(profile, button, change.pressSerial);
                } else {
                    manager->m_services.keyboard.endHold({profile, button});
                }
            });
        if (button == GamepadButton::buttonA) {
            addLog(msg::buttonAHandlerInstalled());
        }
    }
}

// --- Dispatch ----------------------------------------------------------------------------------------

void GameControllerManager::handlePressEvent(const GamepadProfile* profile, GamepadButton button,
                                             std::uint64_t serial) {
    if (button == GamepadButton::buttonA) {
        addLog(msg::buttonAEvent());
    }
    // A controller attached earlier keeps its handlers; no poller watches it, so its handlers claim all
    // its presses.
    if (m_poller.table().claimPress(profile, button, serial)) {
        handleButtonPress(button, profile);
    }
}

void GameControllerManager::handlePolledPress(GamepadButton button) {
    addLog(msg::polledPress(displayName(button, m_services.localization.currentLanguage())));
    handleButtonPress(button, m_polledGamepad.get());
}

void GameControllerManager::handleButtonPress(GamepadButton button, const GamepadProfile* profile) {
    const AppLanguage language = m_services.localization.currentLanguage();
    const QString buttonName = displayName(button, language);
    addLog(msg::pressed(buttonName));
    queueWrite(&GameControllerManager::m_lastButtonPressed, &GameControllerManager::lastButtonPressedChanged,
               std::optional(button));

    const std::optional<KeyboardKey> key = m_poller.table().keyFor(button);
    if (!key) {
        addLog(msg::unmapped(buttonName));
        queueWrite(&GameControllerManager::m_debugMessage, &GameControllerManager::debugMessageChanged,
                   msg::unmapped(buttonName));
        return;
    }
    const MappingAction& action = *m_actions[indexOf(button)];
    const QString keyName = actionName(action, language);
    addLog(msg::mapped(buttonName, keyName));
    const bool granted = m_services.keyboard.checkAccessibilityPermission();
    queueWrite(&GameControllerManager::m_hasAccessibilityPermission,
               &GameControllerManager::hasAccessibilityPermissionChanged, granted);
    if (!granted) {
        addLog(msg::permissionMissing());
        queueWrite(&GameControllerManager::m_debugMessage, &GameControllerManager::debugMessageChanged,
                   msg::permissionNeeded());
        return;
    }
    addLog(msg::sending(buttonName, keyName));
    if (action.behavior == MappingBehavior::hold && profile && profile->isPressed(button)) {
        // Down from now until the button's release reaches its handler.
        m_services.keyboard.beginHold(action, {profile, button});
    } else {
        // Returns at once: the tap runs on the keyboard's output thread. A hold whose press is over by
        // now is one tap.
        m_services.keyboard.tapAction(action, profile);
    }
    postToMain(this, [this, key = action.key(), message = msg::sent(buttonName, keyName)] {
        m_lastKeyboardKeyPressed = key;
        emit lastKeyboardKeyPressedChanged();
        m_debugMessage = message;
        emit debugMessageChanged();
    });
}

void GameControllerManager::updateMappings(const QList<ButtonMapping>& mappings) {
    PressDispatchTable::KeyTable keys{};
    ActionTable actions{};
    for (const ButtonMapping& mapping : mappings) {
        keys[indexOf(mapping.gamepadButton)] = mapping.keyboardKey;
        actions[indexOf(mapping.gamepadButton)] = mapping.action();
    }
    // A held button whose mapping changes lets go of what the old one holds.
    for (GamepadButton button : kAllGamepadButtons) {
        if (actions[indexOf(button)] != m_actions[indexOf(button)]) {
            m_services.keyboard.endHolds(button);
        }
    }
    m_actions = actions;
    m_poller.table().setKeys(keys);
    if (mappings.isEmpty()) {
        // Mapping is off, whichever switch turned it off: the taps still queued are not wanted any more.
        m_services.keyboard.dropPendingTaps();
    }
    addLog(mappings.isEmpty() ? msg::mappingsCleared() : msg::mappingsUpdated(mappings.size()));
}

void GameControllerManager::addLog(const QString& message) {
    m_eventLog.add(message);
}

// --- Polling -----------------------------------------------------------------------------------------

void GameControllerManager::startPolling(const std::shared_ptr<GamepadProfile>& gamepad) {
    addLog(msg::pollingStarting());
    m_polledGamepad = gamepad;
    m_poller.start(gamepad);
    addLog(msg::pollingStarted());
}

// --- Checks and the probe ----------------------------------------------------------------------------

void GameControllerManager::check360ControllerDriver() {
    const bool installed = isXboxDriverInstalled(m_services.files, QSysInfo::kernelVersion());
    queueWrite(&GameControllerManager::m_is360ControllerInstalled,
               &GameControllerManager::is360ControllerInstalledChanged, installed);
    if (installed) {
        addLog(msg::driverInstalled());
    } else {
        addLog(msg::driverMissing());
        addLog(msg::driverNeeded());
    }
}

void GameControllerManager::checkAccessibilityPermission() {
    const bool granted = m_services.output.isTrusted(false);
    const bool limited = granted && m_services.output.reach() != InputReach::everyWindow;
    queueWrite(&GameControllerManager::m_hasAccessibilityPermission,
               &GameControllerManager::hasAccessibilityPermissionChanged, granted);
    queueWrite(&GameControllerManager::m_isPermissionLimited,
               &GameControllerManager::isPermissionLimitedChanged, limited);
    addLog(limited ? msg::permissionLimited() : granted ? msg::permissionGranted() : msg::permissionDenied());
}

void GameControllerManager::startRealtimeMonitoring() {
    addLog(msg::probeStarting());
    addLog(msg::probePrompt());
    if (m_probe) {
        m_probe->stop();
    }
    const auto gamepad = m_currentController ? m_currentController->extendedGamepad() : nullptr;
    if (!gamepad) {
        addLog(msg::probeUnavailable());
        return;
    }
    m_probe = std::make_unique<RealtimeProbe>(gamepad, [this](const QString& message) { addLog(message); });
    m_probe->start();
}

template <typename Value>
void GameControllerManager::queueWrite(Value GameControllerManager::*field,
                                       void (GameControllerManager::*changed)(), Value value) {
    postToMain(this, [this, field, changed, value = std::move(value)] {
        this->*field = value;
        (this->*changed)();
    });
}
