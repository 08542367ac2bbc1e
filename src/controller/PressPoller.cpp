#include "controller/PressPoller.h"

#include "common/PeriodicThread.h"
#include "interfaces/ControllerServices.h"

#include <array>
#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};

// The order in which the poller reads the elements.
constexpr std::array<GamepadButton, kGamepadButtonCount> kPollOrder = {
    GamepadButton::buttonA,     GamepadButton::buttonB,        GamepadButton::buttonX,
    GamepadButton::buttonY,     GamepadButton::leftShoulder,   GamepadButton::rightShoulder,
    GamepadButton::leftTrigger, GamepadButton::rightTrigger,   GamepadButton::dpadUp,
    GamepadButton::dpadDown,    GamepadButton::dpadLeft,       GamepadButton::dpadRight,
    GamepadButton::menu,        GamepadButton::leftThumbstick, GamepadButton::rightThumbstick,
    GamepadButton::options,
};

}  // namespace

PressPoller::PressPoller(std::function<void(GamepadButton)> dispatch) : m_dispatch(std::move(dispatch)) {}

PressPoller::~PressPoller() {
    stop();
}

void PressPoller::start(std::shared_ptr<GamepadProfile> gamepad) {
    m_table.track(*gamepad);
    // Joins the earlier poller: a tick in progress completes and its hand-offs still arrive.
    m_thread.reset();
    m_heldPressesPending = true;
    // After a late tick the rhythm restarts from the tick's end.
    m_thread = std::make_unique<PeriodicThread>(PeriodicThread::Schedule{.period = kPollInterval},
                                                [this, gamepad] { pollGamepadState(*gamepad); });
}

void PressPoller::stop() {
    m_thread.reset();
}

void PressPoller::pollGamepadState(const GamepadProfile& gamepad) {
    if (!m_table.isMappingOn()) {
        m_heldPressesPending = true;
        return;
    }
    const bool sendHeldPresses = std::exchange(m_heldPressesPending, false);
    for (GamepadButton button : kPollOrder) {
        if (!gamepad.hasElement(button)) {
            continue;
        }
        // Held first, then the count: a press seen held is then counted (the count is published before
        // the state), so the held press claimed is the one the press observer claims too. Counted first, a
        // press that began between the two reads was claimed as the press before it, and sent twice.
        const bool held = sendHeldPresses && gamepad.isPressed(button);
        const std::uint64_t pressCount = gamepad.pressCount(button);
        std::uint64_t presses = m_table.claimMappedPresses(&gamepad, button, pressCount);
        if (held && m_table.claimHeldPress(&gamepad, button, pressCount)) {
            ++presses;
        }
        for (std::uint64_t i = 0; i < presses; ++i) {
            // Dropped if the poller is gone by then.
            m_mailbox.post([this, button] { m_dispatch(button); });
        }
    }
}
