#pragma once

#include "common/MainThreadMailbox.h"
#include "controller/ControllerType.h"
#include "controller/EventLog.h"
#include "controller/PressDecision.h"
#include "controller/PressPoller.h"
#include "interfaces/ControllerServices.h"
#include "model/ButtonMapping.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FileSystemProbe;
class HeldOutput;
class JoystickMouseController;
class KeyboardSimulator;
class LocalizationManager;
class RealtimeProbe;

struct ControllerManagerServices {
    ControllerServices& controllers;
    KeyboardSimulator& keyboard;
    HeldOutput& output;                 // read by the stick controller and the permission check
    FileSystemProbe& files;             // the Xbox driver check
    LocalizationManager& localization;  // the language of the button and key names in the log
};

// The program's single point of contact with controllers: it discovers and attaches them and hands each
// press (PressDecision) on to the keyboard. Main thread unless a method says otherwise; the observable
// properties are written there only, each with a change signal.
class GameControllerManager : public QObject, private ControllerObserver, private ButtonEdgeObserver {
    Q_OBJECT

public:
    explicit GameControllerManager(ControllerManagerServices services, QObject* parent = nullptr);
    // Returns once no press observer call is in progress and the poller and the probe have stopped; logs
    // nothing.
    ~GameControllerManager() override;

    bool isControllerConnected() const { return m_isControllerConnected; }
    QString connectedControllerName() const { return m_connectedControllerName; }
    std::optional<GamepadButton> lastButtonPressed() const { return m_lastButtonPressed; }
    QString debugMessage() const { return m_debugMessage; }
    std::optional<KeyboardKey> lastKeyboardKeyPressed() const { return m_lastKeyboardKeyPressed; }
    QStringList debugLogs() const { return m_eventLog.entries(); }  // newest first, at most 20
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    // Input is posted but reaches only some windows (XTest through XWayland on a Wayland desktop);
    // hasAccessibilityPermission() is true then. Set by checkAccessibilityPermission().
    bool isPermissionLimited() const { return m_isPermissionLimited; }
    QString gamepadType() const { return m_gamepadType; }
    bool isExtendedGamepad() const { return m_isExtendedGamepad; }
    JoystickMouseController& joystickMouseController() { return *m_joystickMouseController; }
    bool is360ControllerInstalled() const { return m_is360ControllerInstalled; }
    ControllerType detectedControllerType() const { return m_detectedControllerType; }

    // Mapping is on while the list is not empty; presses claimed after it returns act on it. Ends the holds
    // of the buttons whose action changed (under m_holdGate) and, mapping off, drops the pending taps.
    void updateMappings(const QList<ButtonMapping>& mappings);
    void checkAccessibilityPermission();
    void startRealtimeMonitoring();

    static constexpr qsizetype kLogCapacity = EventLog::kCapacity;

signals:
    void isControllerConnectedChanged();
    void connectedControllerNameChanged();
    void lastButtonPressedChanged();
    void debugMessageChanged();
    void lastKeyboardKeyPressedChanged();
    void debugLogsChanged();
    void hasAccessibilityPermissionChanged();
    void isPermissionLimitedChanged();
    void gamepadTypeChanged();
    void isExtendedGamepadChanged();
    void is360ControllerInstalledChanged();
    void detectedControllerTypeChanged();

private:
    // ControllerObserver, main thread. A controller that goes drops its pending taps and ends its holds; one
    // that gives way to another ends its holds.
    void controllerDidConnect(const std::shared_ptr<Controller>& controller) override;
    void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) override;
    // ButtonEdgeObserver, the backend's input thread: a press is claimed and dispatched here; a release
    // ends its button's hold (under m_holdGate).
    void buttonChanged(const GamepadProfile& profile, GamepadButton button,
                       const ButtonChange& change) override;

    void addLog(const QString& message);
    void check360ControllerDriver();
    void checkForControllers();
    void connectToController(const std::shared_ptr<Controller>& controller);
    void setupExtendedGamepadHandlers(const std::shared_ptr<GamepadProfile>& gamepad);
    void startPolling(const std::shared_ptr<GamepadProfile>& gamepad);
    // What one press changes on the main thread, in order (log entries kept, property writes), gathered
    // by the dispatching thread and run in one queued block after the press's output was handed on.
    using FollowUp = std::vector<std::function<void()>>;

    // Main thread: a press the poller claimed.
    void handlePolledPress(GamepadButton button);
    // Input or main thread: decides a claimed press from `snapshot` and applies the decision; `profile`
    // is the controller it came from (the source of its tap or hold).
    void handleButtonPress(GamepadButton button, const GamepadProfile* profile,
                           const DispatchSnapshot& snapshot, FollowUp& followUp);
    // Input or main thread: hands the decision's output on; false when nothing was sent.
    bool send(const PressDecision& decision, GamepadButton button, const GamepadProfile* profile,
              FollowUp& followUp);
    // Input or main thread, takes m_holdGate: begins the hold unless its button is up already (false) or
    // its action has been replaced since the claim (nothing begins).
    bool beginHold(const MappingAction& action, GamepadButton button, const GamepadProfile& profile);
    // Input or main thread: writes the lines now; the list and the properties take them in the follow-up.
    void apply(FollowUp& followUp, const std::vector<PressDecision::Effect>& effects);
    // Input or main thread: writes the log line now; the list takes it in the follow-up.
    void log(FollowUp& followUp, const QString& message);
    // Input or main thread.
    template <typename Value>
    void write(FollowUp& followUp, Value GameControllerManager::*field,
               void (GameControllerManager::*changed)(), Value value);
    // Input or main thread: queues the follow-up on the main thread.
    void post(FollowUp followUp);

    // Main thread: queues a write of an observable property on the main thread; the write notifies.
    template <typename Value>
    void queueWrite(Value GameControllerManager::*field, void (GameControllerManager::*changed)(),
                    Value value);

    ControllerManagerServices m_services;
    EventLog m_eventLog;  // write() from any thread, the rest on the main thread
    // The property writes and press follow-ups queued by any thread, run on the main thread.
    MainThreadMailbox m_mainQueue;

    // Observable state, main thread only.
    bool m_isControllerConnected = false;
    QString m_connectedControllerName;
    std::optional<GamepadButton> m_lastButtonPressed;
    QString m_debugMessage;
    std::optional<KeyboardKey> m_lastKeyboardKeyPressed;
    bool m_hasAccessibilityPermission = false;
    bool m_isPermissionLimited = false;
    QString m_gamepadType = QStringLiteral("未知");
    bool m_isExtendedGamepad = false;
    JoystickMouseController* m_joystickMouseController;  // a child of this object
    bool m_is360ControllerInstalled = false;
    ControllerType m_detectedControllerType = ControllerType::unknown;

    // Main thread only.
    std::shared_ptr<Controller> m_currentController;
    std::unique_ptr<RealtimeProbe> m_probe;
    std::shared_ptr<GamepadProfile> m_polledGamepad;  // the profile the poller was last started on

    // Started and stopped on the main thread; its ticks run on the polling thread (PressPoller.h); its
    // table is shared with the press observer.
    PressPoller m_poller;
    // Held while a hold begins (its button checked down and still mapped to it) and while a release or a
    // mapping change ends holds, so that no hold begins after the end meant for it. Taken before the
    // dispatch table's and the keyboard's locks.
    std::mutex m_holdGate;
};
