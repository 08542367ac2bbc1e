#pragma once

#include "controller/ControllerType.h"
#include "controller/EventLog.h"
#include "controller/PressPoller.h"
#include "model/ButtonMapping.h"
#include "model/MappingAction.h"
#include "platform/ControllerServices.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class FileSystemProbe;
class InputOutput;
class JoystickMouseController;
class KeyboardSimulator;
class LocalizationManager;
class RealtimeProbe;

struct ControllerManagerServices {
    ControllerServices& controllers;
    KeyboardSimulator& keyboard;
    InputOutput& output;                // read by the stick controller and the permission check
    FileSystemProbe& files;             // the Xbox driver check
    LocalizationManager& localization;  // the language of the button and key names in the log
};

// The program's single point of contact with controllers. It discovers and attaches them and dispatches
// their presses into key taps; the rest of the press path sits in files of its own: the event log
// (EventLog), the 50 ms poller with the dispatch table it shares with the press handlers (PressPoller), the
// driver check (XboxDriverCheck) and the probe (RealtimeProbe). Created and used on the main thread;
// every observable property is written there, through queued blocks, and each has a change signal.
//
// Each press of the attached controller is dispatched once: its press handler and the poller share the
// poller's dispatch table, and whichever sees a press first claims it. A press that got no tap because
// mapping was off (or that came before the attach) and is still held when the poller first finds mapping
// on after the switch (or the attach) is dispatched once more, then, for its one tap.
//
// A button mapped to a hold holds its action from the dispatch of its press (if the button is still down
// then) until its handler reports the release; the holds of a controller end when it goes or another
// becomes current, and all of them when mapping goes off or their button's mapping changes.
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

    // Mapping is on exactly while the table built from this list is not empty; when it goes off, the taps
    // not yet started are dropped and every hold ends. A hold whose button's mapping changes ends too.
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

    void addLog(const QString& message);
    void check360ControllerDriver();
    void checkForControllers();
    void connectToController(const std::shared_ptr<Controller>& controller);
    void setupExtendedGamepadHandlers(const std::shared_ptr<GamepadProfile>& gamepad);
    void startPolling(const std::shared_ptr<GamepadProfile>& gamepad);
    // A press reported by the handler of `profile`'s element.
    void handlePressEvent(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);
    // A press the poller claimed.
    void handlePolledPress(GamepadButton button);
    // `profile` is the controller the press came from, the source of its tap.
    void handleButtonPress(GamepadButton button, const GamepadProfile* profile);

    // Queues a write of an observable property on the main thread; the write notifies.
    template <typename Value>
    void queueWrite(Value GameControllerManager::*field, void (GameControllerManager::*changed)(),
                    Value value);

    ControllerManagerServices m_services;
    EventLog m_eventLog;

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
    // What each button sends; set with the dispatch table's keys.
    using ActionTable = std::array<std::optional<MappingAction>, kGamepadButtonCount>;
    ActionTable m_actions;

    // Started, stopped and read on the main thread; its ticks run on the polling thread (PressPoller.h).
    PressPoller m_poller;
};
