#pragma once

#include "interfaces/ControllerServices.h"
#include "platform/sdl/SdlGamepadProfile.h"

// One SDL device as the program sees it. Made on the SDL thread when the device is opened and never
// changed afterwards, so any thread may read it.
class SdlController final : public Controller {
public:
    // `profile` is null for a joystick that SDL has no controller mapping for.
    SdlController(std::optional<QString> vendorName, QString productCategory,
                  std::shared_ptr<SdlGamepadProfile> profile);

    std::optional<QString> vendorName() const override { return m_vendorName; }
    QString productCategory() const override { return m_productCategory; }
    std::shared_ptr<GamepadProfile> extendedGamepad() const override { return m_profile; }
    bool hasMicroGamepad() const override { return false; }

    const std::shared_ptr<SdlGamepadProfile>& profile() const { return m_profile; }

private:
    const std::optional<QString> m_vendorName;
    const QString m_productCategory;
    const std::shared_ptr<SdlGamepadProfile> m_profile;
};
