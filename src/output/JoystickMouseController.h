#pragma once

#include "platform/ControllerServices.h"

#include <QObject>

#include <memory>

class InputOutput;

// The sticks as a mouse: the left stick moves the pointer, pressing it (L3) clicks, the right stick
// scrolls. A tick every 16 ms on a thread of its own while running. start(), stop(), setup() and the
// setters are called on the main thread; the ticks read the four settings (atomics) and the profile.
class JoystickMouseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(float sensitivity READ sensitivity WRITE setSensitivity NOTIFY sensitivityChanged)
    Q_PROPERTY(float mouseSensitivity READ mouseSensitivity WRITE setMouseSensitivity NOTIFY mouseSensitivityChanged)
    Q_PROPERTY(float deadzone READ deadzone WRITE setDeadzone NOTIFY deadzoneChanged)

public:
    explicit JoystickMouseController(InputOutput& output, QObject* parent = nullptr);
    // Performs stop() (with its message).
    ~JoystickMouseController() override;

    // The user's switch; the controller never reads it. The stick panel calls start() / stop() when it
    // changes.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Scroll pixels per tick at full deflection (default 3).
    float sensitivity() const;
    void setSensitivity(float value);
    // Pointer pixels per tick at full deflection (default 15).
    float mouseSensitivity() const;
    void setMouseSensitivity(float value);
    // Axis threshold of both sticks, strictly greater counts (default 0.15).
    float deadzone() const;
    void setDeadzone(float value);

    // The profile to read; held weakly, and a disconnected profile reads as none.
    void setup(std::weak_ptr<GamepadProfile> gamepad);
    void start();
    void stop();
    bool isRunning() const;

signals:
    void isEnabledChanged(bool enabled);
    void sensitivityChanged(float value);
    void mouseSensitivityChanged(float value);
    void deadzoneChanged(float value);
};
