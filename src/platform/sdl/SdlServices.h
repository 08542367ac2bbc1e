#pragma once

#include "platform/ControllerServices.h"
#include "platform/MainThreadMailbox.h"
#include "platform/sdl/SdlController.h"

#include <memory>
#include <vector>

class SdlDeviceRegistry;
class SdlThread;

// ControllerServices on SDL. The SDL thread opens and closes the devices (SdlDeviceRegistry) and hands
// each change to the main thread through m_mainQueue, after the snapshot has changed.
class SdlServices final : public ControllerServices {
public:
    // Main thread.
    explicit SdlServices(const QString& mappingDatabasePath);
    // Stops the SDL thread; announcements still queued are dropped.
    ~SdlServices() override;

    std::vector<std::shared_ptr<Controller>> controllers() const override;
    void addObserver(ControllerObserver* observer) override;
    void removeObserver(ControllerObserver* observer) override;
    void setShouldMonitorBackgroundEvents(bool monitor) override;

    // For the virtual pads of tests and benchmarks.
    const std::shared_ptr<SdlThread>& sdlThread() const { return m_thread; }

private:
    // An observer removed by an earlier one in the same announcement is not called.
    bool isObserving(ControllerObserver* observer) const;
    // SDL thread.
    void announceAdded(const std::shared_ptr<SdlController>& controller);
    void announceRemoved(const std::shared_ptr<SdlController>& controller);
    void announcePressedChanged(const std::shared_ptr<SdlGamepadProfile>& profile, GamepadButton button,
                                const ButtonChange& change);

    // Posted to by the SDL thread; runs the announcements on the main thread.
    std::unique_ptr<MainThreadMailbox> m_mainQueue;
    // Main thread only.
    std::vector<std::shared_ptr<Controller>> m_controllers;
    std::vector<ControllerObserver*> m_observers;
    // Used only on the SDL thread (created and destroyed there).
    std::unique_ptr<SdlDeviceRegistry> m_registry;
    std::shared_ptr<SdlThread> m_thread;
};
