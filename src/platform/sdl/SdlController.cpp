#include "platform/sdl/SdlController.h"

SdlController::SdlController(std::optional<QString> vendorName, QString productCategory,
                             std::shared_ptr<SdlGamepadProfile> profile)
    : m_vendorName(std::move(vendorName)),
      m_productCategory(std::move(productCategory)),
      m_profile(std::move(profile)) {}
