#pragma once

#include "interfaces/ControllerServices.h"

#include <QString>

#include <memory>

// The controllers SDL2 knows, as ControllerServices. Call on the main thread; the services start SDL's
// thread at once and list the devices present before they return. `mappingDatabasePath` names an
// optional gamecontrollerdb.txt whose mappings the SDL thread adds after that, while it already pumps;
// a device present that SDL has no mapping for is then held back and announced as connected once the
// file has been added (as a controller if the file maps it). When SDL cannot start, the services list no
// controllers and announce none. SDL is process-wide: keep one instance at a time.
std::unique_ptr<ControllerServices> createSdlControllerServices(const QString& mappingDatabasePath);
