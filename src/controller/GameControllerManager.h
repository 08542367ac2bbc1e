#pragma once

#include "controller/ControllerType.h"
#include "controller/EventLog.h"
#include "controller/PressPoller.h"
#include "model/ButtonMapping.h"
#include "platform/ControllerServices.h"
#include "platform/MainThreadMailbox.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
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

// The program's single point of contact with controllers. It discovers and attaches them and dispatches
// their presses into key taps; the rest of the press path sits in files of its own: the event log
// (EventLog), the 50 ms poller with the dispatch table it shares with the press observer (PressPoller,
// PressDispatchTable), the driver check (XboxDriverCheck) and the probe (RealtimeProbe). Created and used
// on the main thread; every observable property is written there, through queued blocks, and each has a
// change signal.
//
// A press is first seen on the controller backend's input thread (ButtonEdgeObserver): it is claimed
// there, its lines are printed and its tap is queued to the keyboard's output thread at once, all from the
// snapshot the main thread last published (the actions of updateMappings() and the interface language);
// the log list and the properties it changes (lastButtonPressed, debugMessage, ...) follow on the main
// thread through queued blocks. The lines of one press keep their order ("🎮 按下", "⌨️  映射",
// "⌨️  发送", then the tap's own), since they are printed before the tap is queued; a press the
// keyboard drops (its queue is full) gets the keyboard's line instead of "⌨️  发送", and changes no key
// property.
//
// Each press of the attached controller is dispatched once: the press observer and the poller share the
// poller's dispatch table, and whichever sees a press first claims it. A press that got no tap because
// mapping was off (or that came before the attach) and is still held when the poller first finds mapping
// on after the switch (or the attach) is dispatched once more, then, for its one tap.
//
// A button mapped to a hold holds its action from its press until its release edge (both seen on the
// input thread, in order); the holds of a controller end when it goes or another becomes current, and a
// button's when its mapping changes or mapping goes off. The taps a controller queued go with it.
class GameControllerManager : public QObject, private ControllerObserver, private ButtonEdgeObserver {
    Q_OBJECT

public:
    explicit GameControllerManager(ControllerManagerServices services, QObject* parent = nullptr);
    // Unregisters from the controller services (no press observer call is in progress once it has), stops
    // the poller and the probe; logs nothing.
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

    // Mapping is on exactly while this list is not empty. Presses claimed after this returns act on it.
    // When mapping goes off the taps not yet started are dropped; a hold ends when its button's mapping
    // changes or goes.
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
    // ControllerObserver, main thread.
    void controllerDidConnect(const std::shared_ptr<Controller>& controller) override;
    void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) override;
    // ButtonEdgeObserver, the backend's input thread.
    void buttonChanged(const GamepadProfile& profile, GamepadButton button,
                       const ButtonChange& change) override;

    void addLog(const QString& message);
    void check360ControllerDriver();
    void checkForControllers();
    void connectToController(const std::shared_ptr<Controller>& controller);
    void setupExtendedGamepadHandlers(const std::shared_ptr<GamepadProfile>& gamepad);
    void startPolling(const std::shared_ptr<GamepadProfile>& gamepad);
    // What one press changes on the main thread, in order: the log entries it keeps and the property
    // writes (each write notifies). Gathered on the thread that dispatches the press and run on the main
    // thread in one queued block, after the press's tap has been queued.
    using FollowUp = std::vector<std::function<void()>>;

    // Main thread: a press the poller claimed.
    void handlePolledPress(GamepadButton button);
    // Any thread: logs a claimed press and sends its action as `snapshot` says; `profile` is the
    // controller the press came from (the source of its tap or hold).
    void handleButtonPress(GamepadButton button, const GamepadProfile* profile,
                           const DispatchSnapshot& snapshot, FollowUp& followUp);
    // Any thread: writes the log line now; the list takes it in the follow-up.
    void log(FollowUp& followUp, const QString& message);
    // Any thread.
    template <typename Value>
    void write(FollowUp& followUp, Value GameControllerManager::*field,
               void (GameControllerManager::*changed)(), Value value);
    // Any thread: queues the follow-up on the main thread.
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
};
