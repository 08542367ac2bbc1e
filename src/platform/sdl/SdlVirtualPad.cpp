#include "platform/sdl/SdlVirtualPad.h"

#include "interfaces/ControllerServices.h"
#include "platform/sdl/SdlElementTable.h"
#include "platform/sdl/SdlThread.h"
#include "platform/sdl/SdlThreadHost.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_joystick.h>

#include <algorithm>
#include <cmath>

// The virtual device's SDL side; touched only on the SDL thread.
struct SdlVirtualPad::Device {
    SDL_Joystick* joystick = nullptr;  // the pad's own handle, for setting its state
    SDL_JoystickID instance = -1;
};

namespace {

// Virtual button i is SDL_GameControllerButton i, virtual axis i is SDL_GameControllerAxis i.
constexpr int kVirtualButtonCount = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr const char* kVirtualLayout =
    "a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:"
    "b10,"
    "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,"
    "righttrigger:a5,";

// SDL gives any device named like "Xbox" its XInput layout before it would generate the virtual
// device's own; a mapping for the device's GUID comes first of all.
void addVirtualLayout(int deviceIndex, QByteArray name) {
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    const QByteArray mapping = QByteArray(guid) + ',' + name.replace(',', ' ') + ',' + kVirtualLayout;
    SDL_GameControllerAddMapping(mapping.constData());
}

Sint16 stickValue(float value) {
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void detachDevice(SdlVirtualPad::Device& device) {
    if (!device.joystick) {
        return;
    }
    SDL_JoystickClose(device.joystick);
    device.joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == device.instance) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
}

}  // namespace

std::unique_ptr<SdlVirtualPad> SdlVirtualPad::attach(ControllerServices& services,
                                                     const VirtualPadIdentity& identity) {
    auto* host = dynamic_cast<SdlThreadHost*>(&services);
    if (!host) {
        return nullptr;
    }
    auto device = std::make_shared<Device>();
    const QByteArray name = identity.name.toUtf8();
    const bool ran = host->sdlThread()->call([&] {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = identity.gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = kVirtualButtonCount;
        desc.vendor_id = identity.vendorId;
        desc.product_id = identity.productId;
        desc.button_mask = (1u << kVirtualButtonCount) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name.constData();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            return;
        }
        if (identity.gameController && identity.ownLayout) {
            addVirtualLayout(index, name);
        }
        device->instance = SDL_JoystickGetDeviceInstanceID(index);
        device->joystick = SDL_JoystickOpen(index);
        if (!device->joystick) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
        // A trigger at rest is the axis minimum: SDL maps -32768…32767 to the trigger's 0…32767.
        for (int axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
            SDL_JoystickSetVirtualAxis(device->joystick, axis, SDL_JOYSTICK_AXIS_MIN);
        }
    });
    if (!ran || !device->joystick) {
        return nullptr;
    }
    return std::make_unique<SdlVirtualPad>(host->sdlThread(), std::move(device));
}

SdlVirtualPad::SdlVirtualPad(std::shared_ptr<SdlThread> thread, std::shared_ptr<Device> device)
    : m_thread(std::move(thread)), m_device(std::move(device)) {}

SdlVirtualPad::~SdlVirtualPad() {
    detach();
}

void SdlVirtualPad::setButton(GamepadButton button, bool pressed) {
    const SdlElement& element = sdlElement(button);
    m_thread->post([device = m_device, element, pressed] {
        if (!device->joystick) {
            return;
        }
        if (element.isTrigger) {
            SDL_JoystickSetVirtualAxis(device->joystick, element.sdlIndex,
                                       pressed ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
        } else {
            SDL_JoystickSetVirtualButton(device->joystick, element.sdlIndex,
                                         pressed ? SDL_PRESSED : SDL_RELEASED);
        }
    });
}

void SdlVirtualPad::setTrigger(GamepadButton trigger, float travel) {
    const SdlElement& element = sdlElement(trigger);
    if (!element.isTrigger) {
        return;
    }
    // Travel 0…1 is the virtual axis -32768…32767.
    const auto value = static_cast<Sint16>(std::lround(std::clamp(travel, 0.0f, 1.0f) * 65535.0f - 32768.0f));
    m_thread->post([device = m_device, axis = element.sdlIndex, value] {
        if (device->joystick) {
            SDL_JoystickSetVirtualAxis(device->joystick, axis, value);
        }
    });
}

void SdlVirtualPad::setLeftStick(float x, float y) {
    m_thread->post([device = m_device, x = stickValue(x), y = stickValue(-y)] {
        if (device->joystick) {
            SDL_JoystickSetVirtualAxis(device->joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
            SDL_JoystickSetVirtualAxis(device->joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        }
    });
}

void SdlVirtualPad::setRightStick(float x, float y) {
    m_thread->post([device = m_device, x = stickValue(x), y = stickValue(-y)] {
        if (device->joystick) {
            SDL_JoystickSetVirtualAxis(device->joystick, SDL_CONTROLLER_AXIS_RIGHTX, x);
            SDL_JoystickSetVirtualAxis(device->joystick, SDL_CONTROLLER_AXIS_RIGHTY, y);
        }
    });
}

void SdlVirtualPad::detach() {
    m_thread->call([device = m_device] { detachDevice(*device); });
}
