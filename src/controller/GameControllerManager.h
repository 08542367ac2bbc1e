#pragma once

#include "controller/ControllerType.h"
#include "controller/PressDispatchTable.h"
#include "model/ButtonMapping.h"
#include "platform/ControllerServices.h"
#include "platform/MainThreadMailbox.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class FileSystemProbe;
class InputOutput;
class JoystickMouseController;
class KeyboardSimulator;
class LocalizationManager;
class PeriodicThread;
class RealtimeProbe;

struct ControllerManagerServices {
    ControllerServices& controllers;
    KeyboardSimulator& keyboard;
    InputOutput& output;                // read by the stick controller and the permission check
    FileSystemProbe& files;             // the Xbox driver check
    LocalizationManager& localization;  // the language of the button and key names in the log
};

// The program's single point of contact with controllers: discovery, attach, dispatch of presses into
// key taps, the event log, polling, the driver and permission checks and the probe. Created and used on
// the main thread; every observable property is written there, through queued blocks, and each has a
// change signal.
//
// Each press of the attached controller is dispatched exactly once: its press handler and the 50 ms
// poller (a thread of its own) share m_dispatchTable, and whichever sees a press first claims it.
class GameControllerManager : public QObject, private ControllerObserver {
    Q_OBJECT

public:
    explicit GameControllerManager(ControllerManagerServices services, QObject* parent = nullptr);
    // Stops the poller and the probe and unregisters from the controller services; logs nothing.
    ~GameControllerManager() override;

    bool isControllerConnected() const { return m_isControllerConnected; }
    QString connectedControllerName() const { return m_connectedControllerName; }
    std::optional<GamepadButton> lastButtonPressed() const { return m_lastButtonPressed; }
    QString debugMessage() const { return m_debugMessage; }
    std::optional<KeyboardKey> lastKeyboardKeyPressed() const { return m_lastKeyboardKeyPressed; }
    QStringList debugLogs() const { return m_debugLogs; }  // newest first, at most 20
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    QString gamepadType() const { return m_gamepadType; }
    bool isExtendedGamepad() const { return m_isExtendedGamepad; }
    JoystickMouseController& joystickMouseController() { return *m_joystickMouseController; }
    bool is360ControllerInstalled() const { return m_is360ControllerInstalled; }
    ControllerType detectedControllerType() const { return m_detectedControllerType; }

    // Mapping is on exactly while the table built from this list is not empty.
    void updateMappings(const QList<ButtonMapping>& mappings);
    void checkAccessibilityPermission();
    void startRealtimeMonitoring();

    static constexpr qsizetype kLogCapacity = 20;

signals:
    void isControllerConnectedChanged();
    void connectedControllerNameChanged();
    void lastButtonPressedChanged();
    void debugMessageChanged();
    void lastKeyboardKeyPressedChanged();
    void debugLogsChanged();
    void hasAccessibilityPermissionChanged();
    void gamepadTypeChanged();
    void isExtendedGamepadChanged();
    void is360ControllerInstalledChanged();
    void detectedControllerTypeChanged();

private:
    // ControllerObserver, main thread.
    void controllerDidConnect(const std::shared_ptr<Controller>& controller) override;
    void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) override;

    void addLog(const QString& message);
    void check360ControllerDriver();
    void checkForControllers();
    void connectToController(const std::shared_ptr<Controller>& controller);
    void setupExtendedGamepadHandlers(const std::shared_ptr<GamepadProfile>& gamepad);
    void startPolling(const std::shared_ptr<GamepadProfile>& gamepad);
    // A press reported by the handler of `profile`'s element.
    void handlePressEvent(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);
    void handleButtonPress(GamepadButton button);
    // Polling thread.
    void pollGamepadState(const GamepadProfile& gamepad);

    // Queues a write of an observable property on the main thread; the write notifies.
    template <typename Value>
    void queueWrite(Value GameControllerManager::*field, void (GameControllerManager::*changed)(),
                    Value value);

    ControllerManagerServices m_services;

    // Observable state, main thread only.
    bool m_isControllerConnected = false;
    QString m_connectedControllerName;
    std::optional<GamepadButton> m_lastButtonPressed;
    QString m_debugMessage;
    std::optional<KeyboardKey> m_lastKeyboardKeyPressed;
    QStringList m_debugLogs;
    bool m_hasAccessibilityPermission = false;
    QString m_gamepadType = QStringLiteral("未知");
    bool m_isExtendedGamepad = false;
    JoystickMouseController* m_joystickMouseController;  // a child of this object
    bool m_is360ControllerInstalled = false;
    ControllerType m_detectedControllerType = ControllerType::unknown;

    // Main thread only.
    std::shared_ptr<Controller> m_currentController;
    // The profile the poller samples and whose presses go through m_dispatchTable.
    std::shared_ptr<GamepadProfile> m_polledProfile;
    std::unique_ptr<RealtimeProbe> m_monitoringTimer;

    // Shared with the polling thread; guarded by its own mutex.
    PressDispatchTable m_dispatchTable;
    // The poller's hand-offs to the main thread; dropped when the manager is gone.
    MainThreadMailbox m_polledPresses;
    // Started and stopped on the main thread; its ticks read m_dispatchTable and the profile they
    // captured, and hand presses to the main thread. Declared last: destroyed (joined) first.
    std::unique_ptr<PeriodicThread> m_pollingTimer;
};
