#pragma once

#include "model/GamepadButton.h"

#include <QString>

#include <cstdint>
#include <memory>

class ControllerServices;
class SdlThread;

struct VirtualPadIdentity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString name;
    // False: a plain joystick that SDL has no controller mapping for.
    bool gameController = true;
    // False: the game controller gets the layout SDL itself picks for its name (an "Xbox" name gets the
    // XInput layout, whose buttons A, B, X and Y sit where the pad's own layout has them).
    bool ownLayout = true;
};

// An in-process virtual controller (SDL_JoystickAttachVirtualEx) inside the SDL backend, for tests and
// benchmarks. Every SDL call runs on the backend's SDL thread: attach() and detach() wait until SDL has
// done them; the setters only queue the change on the SDL thread and return at once. The SDL thread,
// woken by the queue, applies the changes in order and pumps SDL after each one, so every change (also a
// press released at once) reaches the backend's snapshot as a change of its own, within about a
// millisecond. Use the pad from one thread at a time (tests use the main thread).
class SdlVirtualPad {
public:
    // Attaches a virtual device to `services` (must come from createSdlControllerServices); null on
    // failure. Returns once SDL has attached the device; the backend announces it shortly after, on the
    // main thread, like any device.
    static std::unique_ptr<SdlVirtualPad> attach(ControllerServices& services,
                                                 const VirtualPadIdentity& identity);
    // Detaches.
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    // Triggers move their axis fully (pressed: full travel, released: rest).
    void setButton(GamepadButton button, bool pressed);
    // A trigger's travel, 0 (rest) … 1 (fully pressed). Other buttons ignore this.
    void setTrigger(GamepadButton trigger, float travel);
    // −1…1, y upwards.
    void setLeftStick(float x, float y);
    void setRightStick(float x, float y);
    // Removes the device (the backend then announces the disconnect); later setters do nothing. Waits
    // until SDL has detached it.
    void detach();

    struct Device;
    // Made by attach().
    SdlVirtualPad(std::shared_ptr<SdlThread> thread, std::shared_ptr<Device> device);

private:
    std::shared_ptr<SdlThread> m_thread;
    // Touched only on the SDL thread.
    std::shared_ptr<Device> m_device;
};
