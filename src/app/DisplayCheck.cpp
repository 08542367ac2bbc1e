#include "app/DisplayCheck.h"

#include "app/AppMessages.h"
#include "app/DisplayReach.h"
#include "common/PrintLine.h"
#include "platform/wayland/WaylandSocketProbe.h"
#if ZANDREL_WITH_X11
#include "platform/x11/X11DisplayProbe.h"
#endif

DisplayCheck::DisplayCheck() {
    const SessionEnvironment environment = currentSessionEnvironment();
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    DisplayReach reach;
    reach.wayland =
        canConnectToWaylandDisplay(environment.waylandDisplay, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // An X connection costs a round trip: only made when the Wayland one does not settle it.
    if (!hasDisplayFor(platform, reach)) {
#if ZANDREL_WITH_X11
        m_x11 = openX11Display(environment.display);
        reach.x11 = m_x11 != nullptr;
#else
        // Without the X11 backend nothing here can open an X display: a named one is left to Qt's own
        // platform to open.
        reach.x11 = !environment.display.isEmpty();
#endif
    }
    m_hasDisplay = hasDisplayFor(platform, reach);
    if (!m_hasDisplay) {
        printLine(app_messages::noDisplay(environment.display, environment.waylandDisplay));
    }
}

DisplayCheck::~DisplayCheck() = default;

void DisplayCheck::release() {
    m_x11.reset();
}
