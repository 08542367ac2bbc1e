#include "app/DisplayCheck.h"

#include "app/AppMessages.h"
#include "platform/DisplayReach.h"
#include "platform/PrintLine.h"
#include "platform/wayland/WaylandSocketProbe.h"
#include "platform/x11/X11DisplayProbe.h"

bool checkDisplayBeforeStart() {
    const SessionEnvironment environment = currentSessionEnvironment();
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    DisplayReach reach;
    reach.wayland =
        canConnectToWaylandDisplay(environment.waylandDisplay, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // An X connection costs a round trip: only made when the Wayland one does not settle it.
    reach.x11 = !hasDisplayFor(platform, reach) && canOpenX11Display(environment.display);
    if (hasDisplayFor(platform, reach)) {
        return true;
    }
    printLine(app_messages::noDisplay(environment.display, environment.waylandDisplay));
    return false;
}
