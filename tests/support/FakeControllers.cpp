#include "support/FakeControllers.h"

#include <algorithm>

FakeGamepadProfile::FakeGamepadProfile() {
    m_present.fill(true);
}

StickPosition FakeGamepadProfile::leftThumbstick() const {
    return {m_leftX.load(), m_leftY.load()};
}

StickPosition FakeGamepadProfile::rightThumbstick() const {
    return {m_rightX.load(), m_rightY.load()};
}

void FakeGamepadProfile::setPressed(GamepadButton button, bool pressed, bool notify) {
    const std::size_t i = indexOf(button);
    if (!m_present[i] || !m_connected || m_pressed[i] == pressed) {
        return;
    }
    std::uint64_t serial = m_presses[i];
    if (pressed) {
        serial = ++m_presses[i];
    }
    m_pressed[i] = pressed;
    if (notify && m_services && m_services->edgeObserver()) {
        m_services->edgeObserver()->buttonChanged(*this, button,
                                                  ButtonChange{pressed ? 1.0f : 0.0f, pressed, serial});
    }
}

void FakeGamepadProfile::setLeftThumbstick(StickPosition position) {
    m_leftX = position.x;
    m_leftY = position.y;
}

void FakeGamepadProfile::setRightThumbstick(StickPosition position) {
    m_rightX = position.x;
    m_rightY = position.y;
}

void FakeGamepadProfile::disconnect() {
    for (GamepadButton button : kAllGamepadButtons) {
        m_pressed[indexOf(button)] = false;
    }
    setLeftThumbstick({});
    setRightThumbstick({});
    m_connected = false;
}

FakeController::FakeController(std::optional<QString> vendorName, QString productCategory, bool extended,
                               bool micro)
    : m_vendorName(std::move(vendorName)),
      m_productCategory(std::move(productCategory)),
      m_profile(extended ? std::make_shared<FakeGamepadProfile>() : nullptr),
      m_micro(micro) {}

void FakeControllerServices::addConnected(const std::shared_ptr<FakeController>& controller) {
    m_connected.push_back(controller);
    if (controller->profile()) {
        controller->profile()->reportChangesTo(this);
    }
}

void FakeControllerServices::connect(const std::shared_ptr<FakeController>& controller) {
    addConnected(controller);
    const auto observers = m_observers;
    for (ControllerObserver* observer : observers) {
        observer->controllerDidConnect(controller);
    }
}

void FakeControllerServices::disconnect(const std::shared_ptr<FakeController>& controller) {
    std::erase(m_connected, std::static_pointer_cast<Controller>(controller));
    if (controller->profile()) {
        controller->profile()->disconnect();
    }
    const auto observers = m_observers;
    for (ControllerObserver* observer : observers) {
        observer->controllerDidDisconnect(controller);
    }
}
