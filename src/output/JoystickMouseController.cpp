#include "output/JoystickMouseController.h"

#include "common/PeriodicThread.h"
#include "common/PrintLine.h"
#include "interfaces/PointerOutput.h"
#include "output/HeldOutput.h"
#include "output/OutputMessages.h"
#include "output/StickMath.h"

namespace {

namespace msg = output_messages;

constexpr auto kTickPeriod = std::chrono::milliseconds(16);
constexpr auto kMissingControllerInterval = std::chrono::duration<double>(2.0);
constexpr std::int64_t kStickValueEvery = 30;

// Stores `value` and emits `changed` when it differs from what was stored.
template <typename T, typename Signal>
void store(JoystickMouseController* owner, std::atomic<T>& setting, T value, Signal changed) {
    if (setting.exchange(value) != value) {
        emit(owner->*changed)(value);
    }
}

}  // namespace

JoystickMouseController::JoystickMouseController(PointerOutput& output, HeldOutput& held, QObject* parent)
    : QObject(parent), m_output(output), m_held(held), m_lastLogTime(Clock::now()) {}

JoystickMouseController::~JoystickMouseController() {
    stop();
}

bool JoystickMouseController::isEnabled() const {
    return m_isEnabled;
}
void JoystickMouseController::setEnabled(bool enabled) {
    store(this, m_isEnabled, enabled, &JoystickMouseController::isEnabledChanged);
}

float JoystickMouseController::sensitivity() const {
    return m_sensitivity;
}
void JoystickMouseController::setSensitivity(float value) {
    store(this, m_sensitivity, value, &JoystickMouseController::sensitivityChanged);
}

float JoystickMouseController::mouseSensitivity() const {
    return m_mouseSensitivity;
}
void JoystickMouseController::setMouseSensitivity(float value) {
    store(this, m_mouseSensitivity, value, &JoystickMouseController::mouseSensitivityChanged);
}

float JoystickMouseController::deadzone() const {
    return m_deadzone;
}
void JoystickMouseController::setDeadzone(float value) {
    store(this, m_deadzone, value, &JoystickMouseController::deadzoneChanged);
}

void JoystickMouseController::setup(std::weak_ptr<GamepadProfile> gamepad) {
    MutexLock lock(m_gamepadMutex);
    m_gamepad = std::move(gamepad);
}

void JoystickMouseController::start() {
    if (m_ticker) {
        printLine(msg::stickAlreadyRunning());
        return;
    }
    printLine(msg::stickStarted());
    // Presses made while stopped never click; those made from now on do, also one made before the first
    // tick runs.
    m_countedGamepad.reset();
    std::shared_ptr<GamepadProfile> gamepad;
    {
        MutexLock lock(m_gamepadMutex);
        gamepad = m_gamepad.lock();
    }
    if (gamepad && gamepad->isConnected() && gamepad->hasElement(GamepadButton::leftThumbstick)) {
        startCounting(gamepad);
    }
    printLine(
        msg::stickSettings(stick_math::settingText(m_sensitivity), stick_math::settingText(m_deadzone)));
    // The ticks keep a steady grid: a tick that ends late by less than a period is followed at once by the
    // next one, on time again.
    m_ticker = std::make_unique<PeriodicThread>(
        PeriodicThread::Schedule{
            .period = kTickPeriod, .keepGridWithin = kTickPeriod, .threadName = "zandrel-stick"},
        [this] { tick(); });
}

void JoystickMouseController::stop() {
    printLine(msg::stickStopped());
    // A tick under way completes; none starts after this returns.
    m_ticker.reset();
}

bool JoystickMouseController::isRunning() const {
    return m_ticker != nullptr;
}

void JoystickMouseController::tick() {
    std::shared_ptr<GamepadProfile> gamepad;
    {
        MutexLock lock(m_gamepadMutex);
        gamepad = m_gamepad.lock();
    }
    if (!gamepad || !gamepad->isConnected()) {
        reportMissingController();
        return;
    }
    if (!movePointer(gamepad->leftThumbstick())) {
        return;
    }
    handleClick(gamepad);
    scroll(gamepad->rightThumbstick());
}

void JoystickMouseController::reportMissingController() {
    if (Clock::now() - m_lastLogTime > kMissingControllerInterval) {
        printLine(msg::stickWithoutController());
        m_lastLogTime = Clock::now();
    }
}

bool JoystickMouseController::movePointer(StickPosition left) {
    if (!stick_math::isDeflected(left.x, m_deadzone) && !stick_math::isDeflected(left.y, m_deadzone)) {
        return true;
    }
    const stick_math::Step step = stick_math::pointerStep(left, m_mouseSensitivity);
    const stick_math::Carried x = stick_math::carryOver(step.x, m_pointerCarryX);
    const stick_math::Carried y = stick_math::carryOver(step.y, m_pointerCarryY);
    if (!m_output.movePointerBy(x.whole, y.whole)) {
        return false;
    }
    m_pointerCarryX = x.carry;
    m_pointerCarryY = y.carry;
    return true;
}

void JoystickMouseController::handleClick(const std::shared_ptr<GamepadProfile>& gamepad) {
    if (!gamepad->hasElement(GamepadButton::leftThumbstick)) {
        return;
    }
    if (m_countedGamepad.owner_before(gamepad) || gamepad.owner_before(m_countedGamepad)) {
        // The first tick with another controller: its earlier presses never click.
        startCounting(gamepad);
    }
    // The state before the count: the backend publishes a press's count before the press itself.
    const bool pressed = gamepad->isPressed(GamepadButton::leftThumbstick);
    const std::uint64_t presses = gamepad->pressCount(GamepadButton::leftThumbstick);
    // Every press since the last tick, also one that began and ended between two ticks.
    std::uint64_t clicks = presses - m_countedPresses;
    m_countedPresses = presses;
    m_lastLeftThumbstickPressed = pressed;
    for (; clicks > 0; --clicks) {
        // The line reports a click made: when none could be made, the failure stays silent. While a hold
        // has the button down, the click is part of that press and posts nothing.
        const HeldOutput::Holder click = m_held.newHolder();
        const bool down = m_held.press(MouseButton::left, click);
        const bool up = m_held.release(MouseButton::left, click).value_or(true);
        if (down && up) {
            printLine(msg::leftStickClicked());
        }
    }
}

void JoystickMouseController::startCounting(const std::shared_ptr<GamepadProfile>& gamepad) {
    const bool pressed = gamepad->isPressed(GamepadButton::leftThumbstick);
    const std::uint64_t presses = gamepad->pressCount(GamepadButton::leftThumbstick);
    m_countedGamepad = gamepad;
    m_countedPresses = pressed && !m_lastLeftThumbstickPressed ? presses - 1 : presses;
}

void JoystickMouseController::scroll(StickPosition right) {
    if (!stick_math::isDeflected(right.x, m_deadzone) && !stick_math::isDeflected(right.y, m_deadzone)) {
        if (m_scrolling) {
            // Back in the dead zone: what is kept of a pixel or a notch would only delay the next scroll.
            m_scrolling = false;
            m_scrollCarryVertical = 0.0;
            m_scrollCarryHorizontal = 0.0;
            m_output.endScroll();
        }
        return;
    }
    m_scrolling = true;
    ++m_scrollEventCount;
    if (m_scrollEventCount % kStickValueEvery == 1) {
        printLine(msg::rightStickValues(stick_math::axisText(right.x), stick_math::axisText(right.y)));
    }
    const stick_math::Step step = stick_math::scrollStep(right, m_sensitivity);
    const stick_math::Carried vertical = stick_math::carryScroll(step.y, m_scrollCarryVertical);
    const stick_math::Carried horizontal = stick_math::carryScroll(step.x, m_scrollCarryHorizontal);
    m_output.scrollByPixels(vertical.whole, horizontal.whole);
    m_scrollCarryVertical = vertical.carry;
    m_scrollCarryHorizontal = horizontal.carry;
}
