#pragma once

#include "model/GamepadButton.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What the program needs of the system's game-controller service. The SDL backend (platform/sdl) owns
// SDL on a thread of its own; everything here is called on the main thread unless it says otherwise.

// −1…1; x grows to the right, y upwards.
struct StickPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// One change of a button's pressed state, as the edge observer receives it.
struct ButtonChange {
    float value = 0.0f;  // analogue value 0…1 (1 or 0 for digital buttons)
    bool pressed = false;
    // For a press: the element's press count (pressCount()) that this press made; for a release, that of
    // the press it ends. A press is identified by its serial, so the observer and a poller can tell
    // whether they see the same press.
    std::uint64_t pressSerial = 0;
};

// A controller's extended gamepad profile: the sixteen buttons (the two stick buttons and `options` may be
// absent) and the two sticks. Shared: whoever holds it keeps it readable after the controller is gone; it
// then reads released and centred, and isConnected() is false.
class GamepadProfile {
public:
    virtual ~GamepadProfile() = default;

    // Any thread, lock-free.
    virtual bool hasElement(GamepadButton button) const = 0;
    virtual bool isPressed(GamepadButton button) const = 0;
    // Rising edges of the element since the device was opened. Any thread, lock-free.
    virtual std::uint64_t pressCount(GamepadButton button) const = 0;
    virtual StickPosition leftThumbstick() const = 0;
    virtual StickPosition rightThumbstick() const = 0;
    virtual bool isConnected() const = 0;
};

// Sees every change of a button's pressed state, both ways, on every extended profile of the services:
// the first place a press is known. Called on the backend's input thread (the SDL thread; a fake's
// caller), never on the main thread of a real backend, after the state readable on the profile has
// changed, one change at a time in the order they happened. It must return quickly: the backend reads no
// input while it runs.
class ButtonEdgeObserver {
public:
    virtual void buttonChanged(const GamepadProfile& profile, GamepadButton button,
                               const ButtonChange& change) = 0;

protected:
    ~ButtonEdgeObserver() = default;
};

class Controller {
public:
    virtual ~Controller() = default;

    // The device's own name, when it has one. Untrusted text from the device.
    virtual std::optional<QString> vendorName() const = 0;
    // The kind of product ("Xbox One", "DualSense", … "Gamepad").
    virtual QString productCategory() const = 0;
    // The extended profile, or null when the device has none (a joystick without a controller mapping).
    virtual std::shared_ptr<GamepadProfile> extendedGamepad() const = 0;
    // The reduced profile of small remotes; the SDL backend never has one.
    virtual bool hasMicroGamepad() const = 0;
};

class ControllerObserver {
public:
    // Both on the main thread. The same device is always the same Controller object.
    virtual void controllerDidConnect(const std::shared_ptr<Controller>& controller) = 0;
    virtual void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) = 0;

protected:
    ~ControllerObserver() = default;
};

class ControllerServices {
public:
    virtual ~ControllerServices() = default;

    // The controllers connected now, in the order the system lists them.
    virtual std::vector<std::shared_ptr<Controller>> controllers() const = 0;
    virtual void addObserver(ControllerObserver* observer) = 0;
    virtual void removeObserver(ControllerObserver* observer) = 0;
    // Input keeps arriving while another application has the focus.
    virtual void setShouldMonitorBackgroundEvents(bool monitor) = 0;
    // One observer at a time; null removes it. Once this returns, the previous observer is not being
    // called and never is again, and every change from then on goes to `observer`.
    virtual void setButtonEdgeObserver(ButtonEdgeObserver* observer) = 0;
};
