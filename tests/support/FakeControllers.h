#pragma once

#include "interfaces/ControllerServices.h"

#include <array>
#include <atomic>
#include <set>

class FakeControllerServices;

// Controllers for unit tests of the logic. Tests drive them on the main thread, which is then the
// backend's input thread too: the edge observer is called synchronously. The state they expose is
// readable from any thread, as the real backend's is.
class FakeGamepadProfile final : public GamepadProfile {
public:
    FakeGamepadProfile();

    bool hasElement(GamepadButton button) const override { return m_present[indexOf(button)]; }
    bool isPressed(GamepadButton button) const override { return m_pressed[indexOf(button)].load(); }
    std::uint64_t pressCount(GamepadButton button) const override {
        return m_presses[indexOf(button)].load();
    }
    StickPosition leftThumbstick() const override;
    StickPosition rightThumbstick() const override;
    bool isConnected() const override { return m_connected.load(); }

    // Changes the state at once and reports the change to the edge observer of the services that list
    // the profile's controller, unless `notify` is false (a change only a poller can see).
    void setPressed(GamepadButton button, bool pressed, bool notify = true);
    // Pressed since the device was opened: no press is counted and no observer hears of it, as when a
    // backend opens a device whose button is already down.
    void setHeldSinceOpened(GamepadButton button) { m_pressed[indexOf(button)] = m_present[indexOf(button)]; }
    void setLeftThumbstick(StickPosition position);
    void setRightThumbstick(StickPosition position);
    void setElementPresent(GamepadButton button, bool present) { m_present[indexOf(button)] = present; }
    void disconnect();
    // The services listing the controller: its changes go to their edge observer.
    void reportChangesTo(const FakeControllerServices* services) { m_services = services; }

private:
    std::array<bool, kGamepadButtonCount> m_present{};
    std::array<std::atomic<bool>, kGamepadButtonCount> m_pressed{};
    std::array<std::atomic<std::uint64_t>, kGamepadButtonCount> m_presses{};
    const FakeControllerServices* m_services = nullptr;
    std::atomic<float> m_leftX{0}, m_leftY{0}, m_rightX{0}, m_rightY{0};
    std::atomic<bool> m_connected{true};
};

class FakeController final : public Controller {
public:
    FakeController(std::optional<QString> vendorName, QString productCategory, bool extended = true,
                   bool micro = false);

    std::optional<QString> vendorName() const override { return m_vendorName; }
    QString productCategory() const override { return m_productCategory; }
    std::shared_ptr<GamepadProfile> extendedGamepad() const override { return m_profile; }
    bool hasMicroGamepad() const override { return m_micro; }

    // Null for a controller without the extended profile.
    FakeGamepadProfile* profile() const { return m_profile.get(); }

private:
    std::optional<QString> m_vendorName;
    QString m_productCategory;
    std::shared_ptr<FakeGamepadProfile> m_profile;
    bool m_micro;
};

class FakeControllerServices final : public ControllerServices {
public:
    std::vector<std::shared_ptr<Controller>> controllers() const override { return m_connected; }
    void addObserver(ControllerObserver* observer) override { m_observers.insert(observer); }
    void removeObserver(ControllerObserver* observer) override { m_observers.erase(observer); }
    void setShouldMonitorBackgroundEvents(bool monitor) override { m_monitorBackground = monitor; }
    void setButtonEdgeObserver(ButtonEdgeObserver* observer) override { m_edgeObserver = observer; }

    // Lists the controller and notifies every observer.
    void connect(const std::shared_ptr<FakeController>& controller);
    // Unlists it, disconnects its profile and notifies every observer.
    void disconnect(const std::shared_ptr<FakeController>& controller);
    // Lists a controller without notifying anyone (present at start-up).
    void addConnected(const std::shared_ptr<FakeController>& controller);

    bool monitorsBackgroundEvents() const { return m_monitorBackground; }
    std::size_t observerCount() const { return m_observers.size(); }
    ButtonEdgeObserver* edgeObserver() const { return m_edgeObserver; }

private:
    std::vector<std::shared_ptr<Controller>> m_connected;
    std::set<ControllerObserver*> m_observers;
    ButtonEdgeObserver* m_edgeObserver = nullptr;
    bool m_monitorBackground = false;
};
