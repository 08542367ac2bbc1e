#include "app/HotkeyChoice.h"

#include "model/LocalizationManager.h"
#include "platform/portal/PortalHotkeyService.h"
#include "platform/x11/X11HotkeyService.h"

std::unique_ptr<HotkeyService> chooseHotkeyService(DesktopSession session, LocalizationManager& localization,
                                                   std::function<void()> onDisplayLost) {
    if (session != DesktopSession::wayland) {
        return createX11HotkeyService(std::move(onDisplayLost));
    }
    PortalHotkeyOptions options;
    options.shortcutId = QStringLiteral("toggle-mapping");
    options.description = [&localization] {
        return localized(localization.currentLanguage(), QStringLiteral("Toggle mapping on or off"),
                         QStringLiteral("开启或关闭按键映射"));
    };
    return createPortalHotkeyService(std::move(options));
}
