#include "platform/sdl/SdlControllerServices.h"

#include "common/MainThreadMailbox.h"
#include "platform/sdl/SdlController.h"
#include "platform/sdl/SdlDeviceRegistry.h"
#include "platform/sdl/SdlThread.h"
#include "platform/sdl/SdlThreadHost.h"

#include <SDL2/SDL_hints.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// ControllerServices on SDL. The SDL thread opens and closes the devices (SdlDeviceRegistry), hands each
// attach and detach to the main thread through m_mainQueue and each button change, right there, to the
// edge observer; both after the snapshot has changed.
class SdlServices final : public ControllerServices, public SdlThreadHost {
public:
    // Main thread.
    explicit SdlServices(const QString& mappingDatabasePath);
    // Stops the SDL thread; announcements still queued are dropped.
    ~SdlServices() override;

    std::vector<std::shared_ptr<Controller>> controllers() const override;
    void addObserver(ControllerObserver* observer) override;
    void removeObserver(ControllerObserver* observer) override;
    void setShouldMonitorBackgroundEvents(bool monitor) override;
    void setButtonEdgeObserver(ButtonEdgeObserver* observer) override;

    // SdlThreadHost, for the backend's virtual pads.
    const std::shared_ptr<SdlThread>& sdlThread() const override { return m_thread; }

private:
    // An observer removed by an earlier one in the same announcement is not called.
    bool isObserving(ControllerObserver* observer) const;
    // SDL thread.
    void announceAdded(const std::shared_ptr<SdlController>& controller);
    void announceRemoved(const std::shared_ptr<SdlController>& controller);
    void reportButtonChange(const SdlGamepadProfile& profile, GamepadButton button,
                            const ButtonChange& change) const;

    // Posted to by the SDL thread; runs the announcements on the main thread.
    std::unique_ptr<MainThreadMailbox> m_mainQueue;
    // Main thread only.
    std::vector<std::shared_ptr<Controller>> m_controllers;
    std::vector<ControllerObserver*> m_observers;
    // Used only on the SDL thread (created and destroyed there).
    std::unique_ptr<SdlDeviceRegistry> m_registry;
    // SDL thread only; the main thread sets it through a call there (or directly while no thread runs).
    ButtonEdgeObserver* m_edgeObserver = nullptr;
    std::shared_ptr<SdlThread> m_thread;
};

SdlServices::SdlServices(const QString& mappingDatabasePath)
    : m_mainQueue(std::make_unique<MainThreadMailbox>()), m_thread(std::make_shared<SdlThread>()) {
    std::vector<std::shared_ptr<SdlController>> present;
    SdlThread::Hooks hooks{
        .started =
            [this, &present] {
                m_registry = std::make_unique<SdlDeviceRegistry>(
                    SdlDeviceRegistry::Listener{
                        .added = [this](const auto& controller) { announceAdded(controller); },
                        .removed = [this](const auto& controller) { announceRemoved(controller); },
                        .pressedChanged =
                            [this](const auto& profile, GamepadButton button, const ButtonChange& change) {
                                reportButtonChange(*profile, button, change);
                            },
                    },
                    m_thread->inputWatch());
                if (m_thread->isAddingMappings()) {
                    m_registry->holdBackUnmappedDevices();
                }
                present = m_registry->openPresentDevices();
            },
        .event = [this](const SDL_Event& event) { m_registry->handle(event); },
        .mappingsAdded =
            [this] {
                m_registry->reopenRemappedDevices();
                m_registry->openHeldBackDevices();
            },
        .stopping = [this] { m_registry.reset(); },
    };
    m_thread->start(mappingDatabasePath, std::move(hooks));
    m_controllers.assign(present.begin(), present.end());
}

SdlServices::~SdlServices() {
    m_thread->stop();
    // Drops the announcements still queued: they name this object.
    m_mainQueue.reset();
}

std::vector<std::shared_ptr<Controller>> SdlServices::controllers() const {
    return m_controllers;
}

void SdlServices::addObserver(ControllerObserver* observer) {
    if (!isObserving(observer)) {
        m_observers.push_back(observer);
    }
}

bool SdlServices::isObserving(ControllerObserver* observer) const {
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void SdlServices::removeObserver(ControllerObserver* observer) {
    std::erase(m_observers, observer);
}

void SdlServices::setShouldMonitorBackgroundEvents(bool monitor) {
    m_thread->post(
        [monitor] { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, monitor ? "1" : "0"); });
}

void SdlServices::setButtonEdgeObserver(ButtonEdgeObserver* observer) {
    // Waits for a change being reported to the previous observer.
    if (!m_thread->call([this, observer] { m_edgeObserver = observer; })) {
        m_edgeObserver = observer;
    }
}

void SdlServices::announceAdded(const std::shared_ptr<SdlController>& controller) {
    m_mainQueue->post([this, controller] {
        m_controllers.push_back(controller);
        const auto observers = m_observers;
        for (ControllerObserver* observer : observers) {
            if (isObserving(observer)) {
                observer->controllerDidConnect(controller);
            }
        }
    });
}

void SdlServices::announceRemoved(const std::shared_ptr<SdlController>& controller) {
    m_mainQueue->post([this, controller] {
        std::erase(m_controllers, std::static_pointer_cast<Controller>(controller));
        const auto observers = m_observers;
        for (ControllerObserver* observer : observers) {
            if (isObserving(observer)) {
                observer->controllerDidDisconnect(controller);
            }
        }
    });
}

void SdlServices::reportButtonChange(const SdlGamepadProfile& profile, GamepadButton button,
                                     const ButtonChange& change) const {
    if (m_edgeObserver) {
        m_edgeObserver->buttonChanged(profile, button, change);
    }
}

}  // namespace

std::unique_ptr<ControllerServices> createSdlControllerServices(const QString& mappingDatabasePath) {
    return std::make_unique<SdlServices>(mappingDatabasePath);
}
