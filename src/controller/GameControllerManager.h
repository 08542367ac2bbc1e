#pragma once

#include "controller/ControllerType.h"
#include "model/ButtonMapping.h"
#include "platform/ControllerServices.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class FileSystemProbe;
class InputOutput;
class JoystickMouseController;
class KeyboardSimulator;

struct ControllerManagerServices {
    ControllerServices& controllers;
    KeyboardSimulator& keyboard;
    InputOutput& output;      // read by the stick controller and the permission check
    FileSystemProbe& files;   // the Xbox driver check
};

// The program's single point of contact with controllers: discovery, attach, dispatch of presses into
// key taps, the event log, polling, the driver and permission checks and the probe. Created and used on
// the main thread; every observable property is written there, through queued blocks, and each has a
// change signal.
class GameControllerManager : public QObject {
    Q_OBJECT

public:
    explicit GameControllerManager(ControllerManagerServices services, QObject* parent = nullptr);
    ~GameControllerManager() override;

    bool isControllerConnected() const;
    QString connectedControllerName() const;
    std::optional<GamepadButton> lastButtonPressed() const;
    QString debugMessage() const;
    std::optional<KeyboardKey> lastKeyboardKeyPressed() const;
    QStringList debugLogs() const;  // newest first, at most 20
    bool hasAccessibilityPermission() const;
    QString gamepadType() const;
    bool isExtendedGamepad() const;
    JoystickMouseController& joystickMouseController();
    bool is360ControllerInstalled() const;
    ControllerType detectedControllerType() const;

    // Mapping is on exactly while the table built from this list is not empty.
    void updateMappings(const QList<ButtonMapping>& mappings);
    void checkAccessibilityPermission();
    void startRealtimeMonitoring();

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
};
