#pragma once

#include "platform/sdl/SdlController.h"
#include "platform/sdl/SdlInputWatch.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The devices SDL knows, opened and closed on the SDL thread, and the events that feed their snapshots.
// Everything here runs on the SDL thread; the listener's calls come from there too.
class SdlDeviceRegistry {
public:
    struct Listener {
        // After the device was opened and its snapshot filled.
        std::function<void(const std::shared_ptr<SdlController>&)> added;
        // After the device was closed; its snapshot already reads released.
        std::function<void(const std::shared_ptr<SdlController>&)> removed;
        // After the snapshot took the change.
        std::function<void(const std::shared_ptr<SdlGamepadProfile>&, GamepadButton, const ButtonChange&)>
            pressedChanged;
    };

    // Opened devices are watched for input in `inputWatch`.
    SdlDeviceRegistry(Listener listener, SdlInputWatch& inputWatch);
    ~SdlDeviceRegistry();
    SdlDeviceRegistry(const SdlDeviceRegistry&) = delete;
    SdlDeviceRegistry& operator=(const SdlDeviceRegistry&) = delete;

    // While the user's mapping database is still being added, a device SDL has no controller mapping for
    // may be one that the database maps: it is held back, neither opened nor announced, until
    // openHeldBackDevices().
    void holdBackUnmappedDevices() { m_holdingBack = true; }
    // Opens every device present now, without telling the listener; returns them in SDL's order.
    std::vector<std::shared_ptr<SdlController>> openPresentDevices();
    // Opens the devices held back (as controllers when a mapping has come for them) and tells the
    // listener of each, in the order they came; holds back no more.
    void openHeldBackDevices();
    // Once the user's mapping database is in: each open controller that a new mapping now fits better
    // than the one it has is opened again with it, under the same controller (nothing is announced), and
    // its snapshot follows the new mapping (refresh()).
    void reopenRemappedDevices();
    void handle(const SDL_Event& event);
    // Closes every device, without telling the listener.
    void closeAll();

private:
    struct Device {
        SDL_GameController* gameController = nullptr;  // null for a joystick without a mapping
        std::shared_ptr<SdlController> controller;
    };

    std::shared_ptr<SdlController> open(int deviceIndex);
    static std::shared_ptr<SdlGamepadProfile> makeProfile(SDL_GameController* gameController);
    // The snapshot takes what the controller's mapping, new or changed, reads now: a button held under the
    // old mapping that reads released comes up (the listener hears it), one that reads pressed now is held
    // without a press (SdlGamepadProfile::applyRemapped).
    void refresh(SDL_JoystickID instance);
    // Closes the device and tells the listener.
    void close(SDL_JoystickID instance);
    // Stops watching the device, closes its SDL handle and marks its snapshot disconnected.
    void release(SDL_JoystickID instance, const Device& device);
    void applyButton(SDL_JoystickID instance, int sdlButton, bool pressed);
    void applyAxis(SDL_JoystickID instance, int sdlAxis, int value);
    std::shared_ptr<SdlGamepadProfile> profileOf(SDL_JoystickID instance) const;

    // The device index SDL has for `instance` now, or −1.
    static int deviceIndexOf(SDL_JoystickID instance);

    Listener m_listener;
    SdlInputWatch& m_inputWatch;
    std::map<SDL_JoystickID, Device> m_devices;
    bool m_holdingBack = false;
    std::vector<SDL_JoystickID> m_heldBack;  // in the order they came
};
