#include "app/HotkeyChoice.h"

#include "model/LocalizationManager.h"
#include "platform/portal/PortalHotkeyService.h"
#if ZANDREL_WITH_X11
#include "platform/x11/X11HotkeyService.h"
#endif

std::unique_ptr<HotkeyService> chooseHotkeyService([[maybe_unused]] DesktopSession session,
                                                   LocalizationManager& localization,
                                                   [[maybe_unused]] std::function<void()> onDisplayLost) {
#if ZANDREL_WITH_X11
    if (session != DesktopSession::wayland) {
        return createX11HotkeyService(std::move(onDisplayLost));
    }
#endif
    PortalHotkeyOptions options;
    options.shortcutId = QStringLiteral("toggle-mapping");
    options.description = [&localization] {
        return localized(localization.currentLanguage(), QStringLiteral("Toggle mapping on or off"),
                         QStringLiteral("开启或关闭按键映射"));
    };
    return createPortalHotkeyService(std::move(options));
}
