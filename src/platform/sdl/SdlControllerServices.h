#pragma once

#include "platform/ControllerServices.h"

#include <QString>

#include <memory>

// The controllers SDL2 knows, as ControllerServices. Call on the main thread; the services start SDL's
// thread at once and list the devices present before they return. `mappingDatabasePath` names an
// optional gamecontrollerdb.txt whose mappings are added at start. When SDL cannot start, the services
// list no controllers and announce none. SDL is process-wide: keep one instance at a time.
std::unique_ptr<ControllerServices> createSdlControllerServices(const QString& mappingDatabasePath);
