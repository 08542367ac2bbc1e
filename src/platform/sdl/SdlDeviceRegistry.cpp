#include "platform/sdl/SdlDeviceRegistry.h"

#include "platform/sdl/SdlElementTable.h"

#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

struct ElementState {
    bool present;
    bool pressed;
    float value;  // 0…1
};

// The element as the controller's mapping reads it now; `wasPressed` picks a trigger's threshold.
ElementState readElement(SDL_GameController* gameController, const SdlElement& element, bool wasPressed) {
    if (element.isTrigger) {
        const int value =
            SDL_GameControllerGetAxis(gameController, static_cast<SDL_GameControllerAxis>(element.sdlIndex));
        return {true, triggerIsPressed(value, wasPressed), static_cast<float>(value) / 32767.0f};
    }
    const auto button = static_cast<SDL_GameControllerButton>(element.sdlIndex);
    const bool present = !element.optional || SDL_GameControllerHasButton(gameController, button);
    const bool pressed = SDL_GameControllerGetButton(gameController, button) != 0;
    return {present, pressed, pressed ? 1.0f : 0.0f};
}

void readSticks(SDL_GameController* gameController, SdlGamepadProfile& profile) {
    for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                     SDL_CONTROLLER_AXIS_RIGHTY}) {
        profile.applyStickAxis(
            axis, SDL_GameControllerGetAxis(gameController, static_cast<SDL_GameControllerAxis>(axis)));
    }
}

// Opening the device now would give it another mapping than the one it has: SDL changes the mapping of an
// open controller itself only when the new one replaces the very mapping it uses, not when the device
// was given a mapping by its name (the XInput layout of an "Xbox" name) or by another entry.
bool opensWithAnotherMapping(SDL_GameController* gameController, int deviceIndex) {
    char* current = SDL_GameControllerMapping(gameController);
    char* fresh = SDL_GameControllerMappingForDeviceIndex(deviceIndex);
    const bool other = fresh && (!current || std::strcmp(current, fresh) != 0);
    SDL_free(current);
    SDL_free(fresh);
    return other;
}

}  // namespace

SdlDeviceRegistry::SdlDeviceRegistry(Listener listener, SdlInputWatch& inputWatch)
    : m_listener(std::move(listener)), m_inputWatch(inputWatch) {}

SdlDeviceRegistry::~SdlDeviceRegistry() {
    closeAll();
}

std::vector<std::shared_ptr<SdlController>> SdlDeviceRegistry::openPresentDevices() {
    std::vector<std::shared_ptr<SdlController>> opened;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (auto controller = open(index)) {
            opened.push_back(std::move(controller));
        }
    }
    return opened;
}

void SdlDeviceRegistry::openHeldBackDevices() {
    m_holdingBack = false;
    const std::vector<SDL_JoystickID> heldBack = std::exchange(m_heldBack, {});
    for (SDL_JoystickID instance : heldBack) {
        const int index = deviceIndexOf(instance);
        if (index < 0) {
            continue;
        }
        if (auto controller = open(index)) {
            m_listener.added(controller);
        }
    }
}

int SdlDeviceRegistry::deviceIndexOf(SDL_JoystickID instance) {
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            return index;
        }
    }
    return -1;
}

void SdlDeviceRegistry::reopenRemappedDevices() {
    std::vector<SDL_JoystickID> failed;
    for (auto& [instance, device] : m_devices) {
        const int index = deviceIndexOf(instance);
        if (!device.gameController || index < 0 || !opensWithAnotherMapping(device.gameController, index)) {
            continue;
        }
        // A handle of the joystick's own keeps the device open while its controller is opened again: its
        // file, its state and its events go on, and the program keeps the same controller.
        SDL_Joystick* keep = SDL_JoystickOpen(index);
        SDL_GameControllerClose(device.gameController);
        device.gameController = SDL_GameControllerOpen(index);
        if (keep) {
            SDL_JoystickClose(keep);
        }
        if (device.gameController) {
            refresh(instance);
        } else {
            failed.push_back(instance);
        }
    }
    for (SDL_JoystickID instance : failed) {
        close(instance);
    }
}

void SdlDeviceRegistry::refresh(SDL_JoystickID instance) {
    const auto found = m_devices.find(instance);
    if (found == m_devices.end() || !found->second.gameController) {
        return;
    }
    SDL_GameController* gameController = found->second.gameController;
    const std::shared_ptr<SdlGamepadProfile>& profile = found->second.controller->profile();
    for (const SdlElement& element : kSdlElements) {
        const ElementState state = readElement(gameController, element, profile->isPressed(element.button));
        if (const auto change =
                profile->applyRemapped(element.button, state.present, state.pressed, state.value)) {
            m_listener.pressedChanged(profile, element.button, *change);
        }
    }
    readSticks(gameController, *profile);
}

void SdlDeviceRegistry::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
            if (auto controller = open(event.jdevice.which)) {
                m_listener.added(controller);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
            // One held back goes unannounced, as it came.
            std::erase(m_heldBack, event.jdevice.which);
            close(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMAPPED:
            // SDL gave the open controller the mapping that replaced its own, and sent no button events
            // for what that changed: a button held under the old mapping would never come up.
            refresh(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            applyButton(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED);
            break;
        case SDL_CONTROLLERAXISMOTION:
            applyAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
    }
}

void SdlDeviceRegistry::closeAll() {
    for (const auto& [instance, device] : m_devices) {
        release(instance, device);
    }
    m_devices.clear();
}

std::shared_ptr<SdlController> SdlDeviceRegistry::open(int deviceIndex) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The devices present at start arrive once more as added events.
    if (instance < 0 || m_devices.contains(instance) ||
        std::find(m_heldBack.begin(), m_heldBack.end(), instance) != m_heldBack.end()) {
        return nullptr;
    }
    const bool mapped = SDL_IsGameController(deviceIndex);
    if (!mapped && m_holdingBack) {
        m_heldBack.push_back(instance);
        return nullptr;
    }
    SDL_GameController* gameController = mapped ? SDL_GameControllerOpen(deviceIndex) : nullptr;
    const char* name =
        gameController ? SDL_GameControllerName(gameController) : SDL_JoystickNameForIndex(deviceIndex);
    auto controller =
        std::make_shared<SdlController>(name ? std::optional(QString::fromUtf8(name)) : std::nullopt,
                                        productCategoryText(SDL_GameControllerTypeForIndex(deviceIndex)),
                                        gameController ? makeProfile(gameController) : nullptr);
    m_devices.emplace(instance, Device{gameController, controller});
    // Only a game controller is read; a plain joystick stays closed.
    if (gameController) {
        m_inputWatch.watch(instance, SDL_JoystickPathForIndex(deviceIndex),
                           SDL_JoystickIsVirtual(deviceIndex));
    }
    return controller;
}

std::shared_ptr<SdlGamepadProfile> SdlDeviceRegistry::makeProfile(SDL_GameController* gameController) {
    std::array<ElementState, kGamepadButtonCount> states{};
    std::bitset<kGamepadButtonCount> present;
    for (const SdlElement& element : kSdlElements) {
        states[indexOf(element.button)] = readElement(gameController, element, false);
        present[indexOf(element.button)] = states[indexOf(element.button)].present;
    }
    auto profile = std::make_shared<SdlGamepadProfile>(present);
    for (const SdlElement& element : kSdlElements) {
        profile->setInitialPressed(element.button, states[indexOf(element.button)].pressed);
    }
    readSticks(gameController, *profile);
    return profile;
}

void SdlDeviceRegistry::close(SDL_JoystickID instance) {
    const auto found = m_devices.find(instance);
    if (found == m_devices.end()) {
        return;
    }
    const Device device = found->second;
    m_devices.erase(found);
    release(instance, device);
    m_listener.removed(device.controller);
}

void SdlDeviceRegistry::release(SDL_JoystickID instance, const Device& device) {
    m_inputWatch.unwatch(instance);
    if (device.gameController) {
        SDL_GameControllerClose(device.gameController);
    }
    if (const auto& profile = device.controller->profile()) {
        profile->markDisconnected();
    }
}

void SdlDeviceRegistry::applyButton(SDL_JoystickID instance, int sdlButton, bool pressed) {
    const auto button = gamepadButtonForSdlButton(sdlButton);
    const auto profile = profileOf(instance);
    if (!button || !profile) {
        return;
    }
    if (const auto change = profile->applyButton(*button, pressed, pressed ? 1.0f : 0.0f)) {
        m_listener.pressedChanged(profile, *button, *change);
    }
}

void SdlDeviceRegistry::applyAxis(SDL_JoystickID instance, int sdlAxis, int value) {
    const auto profile = profileOf(instance);
    if (!profile) {
        return;
    }
    const auto trigger = gamepadButtonForSdlTrigger(sdlAxis);
    if (!trigger) {
        profile->applyStickAxis(sdlAxis, value);
        return;
    }
    const float travel = static_cast<float>(value) / 32767.0f;
    const bool pressed = triggerIsPressed(value, profile->isPressed(*trigger));
    if (const auto change = profile->applyButton(*trigger, pressed, travel)) {
        m_listener.pressedChanged(profile, *trigger, *change);
    }
}

std::shared_ptr<SdlGamepadProfile> SdlDeviceRegistry::profileOf(SDL_JoystickID instance) const {
    const auto found = m_devices.find(instance);
    return found == m_devices.end() ? nullptr : found->second.controller->profile();
}
