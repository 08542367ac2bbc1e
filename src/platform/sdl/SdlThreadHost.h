#pragma once

#include <memory>

class SdlThread;

// Inside the SDL backend only: the controller services that createSdlControllerServices() makes also hand
// out the thread that owns SDL, so that the backend's virtual pads (SdlVirtualPad) run their SDL calls
// there. Any thread may read it; the thread lives as long as the services.
class SdlThreadHost {
public:
    virtual const std::shared_ptr<SdlThread>& sdlThread() const = 0;

protected:
    ~SdlThreadHost() = default;
};
