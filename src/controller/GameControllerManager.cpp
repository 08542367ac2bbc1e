#include "controller/GameControllerManager.h"

#include "controller/ControllerMessages.h"
#include "controller/EventLogText.h"
#include "controller/RealtimeProbe.h"
#include "controller/XboxDriverCheck.h"
#include "interfaces/InputOutput.h"
#include "model/LocalizationManager.h"
#include "output/JoystickMouseController.h"
#include "output/KeyboardSimulator.h"

#include <QSysInfo>

namespace msg = controller_messages;

GameControllerManager::GameControllerManager(ControllerManagerServices services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_joystickMouseController(new JoystickMouseController(services.output, services.keyboard.held(), this)),
      m_poller([this](GamepadButton button) { handlePolledPress(button); }) {
    connect(&m_eventLog, &EventLog::changed, this, &GameControllerManager::debugLogsChanged);
    m_poller.table().publish(DispatchSnapshot::of({}, m_services.localization.currentLanguage()));
    connect(&m_services.localization, &LocalizationManager::currentLanguageChanged, this,
            [this](AppLanguage language) {
                DispatchSnapshot snapshot = *m_poller.table().snapshot();
                snapshot.language = language;
                m_poller.table().publish(std::move(snapshot));
            });
    addLog(msg::appStarted());
    check360ControllerDriver();
    checkAccessibilityPermission();
    m_services.controllers.addObserver(this);
    m_services.controllers.setButtonEdgeObserver(this);
    checkForControllers();
}

GameControllerManager::~GameControllerManager() {
    m_services.controllers.setButtonEdgeObserver(nullptr);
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
    m_mainQueue.post([this] {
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
    m_mainQueue.post([this, name, category] {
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
    // first tick with mapping on. From here on the press observer dispatches the profile's presses too.
    startPolling(gamepad);
    if (gamepad->hasElement(GamepadButton::buttonA)) {
        addLog(msg::buttonAHandlerInstalled());
    }
}

// --- Dispatch ----------------------------------------------------------------------------------------

void GameControllerManager::buttonChanged(const GamepadProfile& profile, GamepadButton button,
                                          const ButtonChange& change) {
    // A release ends the button's hold, if it has one; the readable state says released already.
    if (!change.pressed) {
        std::lock_guard lock(m_holdGate);
        m_services.keyboard.endHold({&profile, button});
        return;
    }
    // Profiles the table does not track (never attached, or gone) have no press handlers: they log and
    // claim nothing. A controller attached earlier stays tracked: no poller watches it, so this route
    // claims all its presses.
    if (!m_poller.table().isTracked(&profile)) {
        return;
    }
    FollowUp followUp;
    if (button == GamepadButton::buttonA) {
        log(followUp, msg::buttonAEvent());
    }
    if (const PressDispatchTable::Snapshot snapshot =
            m_poller.table().claimPress(&profile, button, change.pressSerial)) {
        handleButtonPress(button, &profile, *snapshot, followUp);
    }
    post(std::move(followUp));
}

void GameControllerManager::handlePolledPress(GamepadButton button) {
    const PressDispatchTable::Snapshot snapshot = m_poller.table().snapshot();
    FollowUp followUp;
    log(followUp, msg::polledPress(displayName(button, snapshot->language)));
    handleButtonPress(button, m_polledGamepad.get(), *snapshot, followUp);
    post(std::move(followUp));
}

void GameControllerManager::handleButtonPress(GamepadButton button, const GamepadProfile* profile,
                                              const DispatchSnapshot& snapshot, FollowUp& followUp) {
    const bool permitted =
        asksPermission(button, snapshot) && m_services.keyboard.checkAccessibilityPermission();
    const PressDecision decision = decidePress(button, snapshot, permitted, profile != nullptr);
    apply(followUp, decision.effects);
    if (send(decision, button, profile, followUp)) {
        apply(followUp, decision.whenSent);
    }
}

bool GameControllerManager::send(const PressDecision& decision, GamepadButton button,
                                 const GamepadProfile* profile, FollowUp& followUp) {
    if (decision.output == PressDecision::Output::nothing) {
        return false;
    }
    // A tap's down goes out on this thread when no tap is ahead of it (else it is queued) and the output
    // thread lets go of it; one the keyboard drops (too many ahead) gets the keyboard's line, not "sent".
    if (decision.output == PressDecision::Output::tap) {
        return m_services.keyboard.tapAction(decision.action, profile,
                                             [&] { log(followUp, decision.sendingLine); });
    }
    log(followUp, decision.sendingLine);
    // A hold whose release edge has come already (the poller's route runs late) is one tap, as a tap is.
    return beginHold(decision.action, button, *profile) ||
           m_services.keyboard.tapAction(decision.action, profile);
}

bool GameControllerManager::beginHold(const MappingAction& action, GamepadButton button,
                                      const GamepadProfile& profile) {
    std::lock_guard lock(m_holdGate);
    // updateMappings() ends the holds after it publishes, so one begun on the replaced action would
    // outlive its mapping; the press still counts as sent, as it was claimed with that action.
    if (m_poller.table().snapshot()->actions[indexOf(button)] != action) {
        return true;
    }
    if (!profile.isPressed(button)) {
        return false;
    }
    m_services.keyboard.beginHold(action, {&profile, button});
    return true;
}

void GameControllerManager::apply(FollowUp& followUp, const std::vector<PressDecision::Effect>& effects) {
    using D = PressDecision;
    for (const D::Effect& effect : effects) {
        if (const auto* line = std::get_if<D::Line>(&effect)) {
            log(followUp, line->text);
        } else if (const auto* pressed = std::get_if<D::LastButtonPressed>(&effect)) {
            write(followUp, &GameControllerManager::m_lastButtonPressed,
                  &GameControllerManager::lastButtonPressedChanged, std::optional(pressed->button));
        } else if (const auto* message = std::get_if<D::DebugMessage>(&effect)) {
            write(followUp, &GameControllerManager::m_debugMessage,
                  &GameControllerManager::debugMessageChanged, message->text);
        } else if (const auto* permission = std::get_if<D::HasAccessibilityPermission>(&effect)) {
            write(followUp, &GameControllerManager::m_hasAccessibilityPermission,
                  &GameControllerManager::hasAccessibilityPermissionChanged, permission->granted);
        } else if (const auto* key = std::get_if<D::LastKeyboardKeyPressed>(&effect)) {
            write(followUp, &GameControllerManager::m_lastKeyboardKeyPressed,
                  &GameControllerManager::lastKeyboardKeyPressedChanged, std::optional(key->key));
        }
    }
}

void GameControllerManager::log(FollowUp& followUp, const QString& message) {
    followUp.push_back([this, entry = m_eventLog.write(message)] { m_eventLog.keep(entry); });
}

void GameControllerManager::post(FollowUp followUp) {
    if (followUp.empty()) {
        return;
    }
    m_mainQueue.post([followUp = std::move(followUp)] {
        for (const auto& step : followUp) {
            step();
        }
    });
}

void GameControllerManager::updateMappings(const QList<ButtonMapping>& mappings) {
    const PressDispatchTable::Snapshot before = m_poller.table().snapshot();
    m_poller.table().publish(DispatchSnapshot::of(mappings, before->language));
    const PressDispatchTable::Snapshot after = m_poller.table().snapshot();
    // After the publish, so that no press acts on the old snapshot from here on: a held button whose
    // mapping changed (or went, as all do when mapping goes off) lets go of what the old one holds, and the
    // taps still queued are not wanted once mapping is off, whichever switch turned it off.
    {
        std::lock_guard lock(m_holdGate);
        for (GamepadButton button : kAllGamepadButtons) {
            if (after->actions[indexOf(button)] != before->actions[indexOf(button)]) {
                m_services.keyboard.endHolds(button);
            }
        }
    }
    if (!after->isMappingOn) {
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
void GameControllerManager::write(FollowUp& followUp, Value GameControllerManager::*field,
                                  void (GameControllerManager::*changed)(), Value value) {
    followUp.push_back([this, field, changed, value = std::move(value)] {
        this->*field = value;
        (this->*changed)();
    });
}

template <typename Value>
void GameControllerManager::queueWrite(Value GameControllerManager::*field,
                                       void (GameControllerManager::*changed)(), Value value) {
    m_mainQueue.post([this, field, changed, value = std::move(value)] {
        this->*field = value;
        (this->*changed)();
    });
}
