#pragma once

#include "interfaces/StatusItemService.h"

#include <memory>

// Status items as QSystemTrayIcon with a QMenu (StatusNotifierItem over D-Bus, or an XEmbed tray), and the
// window's task-bar presence through the window manager's skip-taskbar state.
std::unique_ptr<StatusItemService> createQtStatusItemService();
