#include "output/JoystickMouseController.h"

#include "output/StickMath.h"
#include "platform/InputOutput.h"
#include "platform/PeriodicThread.h"

#include <cstdio>

namespace {

constexpr auto kTickPeriod = std::chrono::milliseconds(16);
constexpr auto kMissingControllerInterval = std::chrono::duration<double>(2.0);
constexpr std::int64_t kStickValueEvery = 30;

constexpr const char* kAlreadyRunning = "⚠️ 摇杆滚动已经在运行";
constexpr const char* kStarted = "✅ 启动摇杆触摸屏滚动控制";
constexpr const char* kSettings = "   灵敏度: %s, 死区: %s";
constexpr const char* kStopped = "🛑 停止摇杆触摸屏滚动控制";
constexpr const char* kNoController = "⚠️ 摇杆控制: 没有手柄连接";
constexpr const char* kStickValues = "🕹️ 右摇杆值: X=%s, Y=%s";
constexpr const char* kClicked = "🖱️ 左摇杆按下: 产生点击事件";

void printLine(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Both texts are built locale independent (see StickMath), so %s is all printf formats here.
void printLine(const char* format, const std::string& first, const std::string& second) {
    std::printf(format, first.c_str(), second.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Stores `value` and emits `changed` when it differs from what was stored.
template <typename T, typename Signal>
void store(JoystickMouseController* owner, std::atomic<T>& setting, T value, Signal changed) {
    if (setting.exchange(value) != value) {
        emit(owner->*changed)(value);
    }
}

}  // namespace

JoystickMouseController::JoystickMouseController(InputOutput& output, QObject* parent)
    : QObject(parent), m_output(output), m_lastLogTime(Clock::now()) {}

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
    std::lock_guard lock(m_gamepadMutex);
    m_gamepad = std::move(gamepad);
}

void JoystickMouseController::start() {
    if (m_ticker) {
        printLine(kAlreadyRunning);
        return;
    }
    printLine(kStarted);
    printLine(kSettings, stick_math::settingText(m_sensitivity), stick_math::settingText(m_deadzone));
    // The ticks keep a steady grid: a tick that ends late by less than a period is followed at once by the
    // next one, on time again.
    m_ticker = std::make_unique<PeriodicThread>(
        PeriodicThread::Schedule{
            .period = kTickPeriod, .keepGridWithin = kTickPeriod, .threadName = "zandrel-stick"},
        [this] { performScrolling(); });
}

void JoystickMouseController::stop() {
    printLine(kStopped);
    // A tick under way completes; none starts after this returns.
    m_ticker.reset();
}

bool JoystickMouseController::isRunning() const {
    return m_ticker != nullptr;
}

void JoystickMouseController::performScrolling() {
    std::shared_ptr<GamepadProfile> gamepad;
    {
        std::lock_guard lock(m_gamepadMutex);
        gamepad = m_gamepad.lock();
    }
    if (!gamepad || !gamepad->isConnected()) {
        reportMissingController();
        return;
    }
    if (!movePointer(gamepad->leftThumbstick())) {
        return;
    }
    handleClick(*gamepad);
    scroll(gamepad->rightThumbstick());
}

void JoystickMouseController::reportMissingController() {
    if (Clock::now() - m_lastLogTime > kMissingControllerInterval) {
        printLine(kNoController);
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

void JoystickMouseController::handleClick(const GamepadProfile& gamepad) {
    if (!gamepad.hasElement(GamepadButton::leftThumbstick)) {
        return;
    }
    const bool pressed = gamepad.isPressed(GamepadButton::leftThumbstick);
    // The line reports a click made: when none could be made, the failure stays silent.
    if (pressed && !m_lastLeftThumbstickPressed && m_output.leftClick()) {
        printLine(kClicked);
    }
    m_lastLeftThumbstickPressed = pressed;
}

void JoystickMouseController::scroll(StickPosition right) {
    if (!stick_math::isDeflected(right.x, m_deadzone) && !stick_math::isDeflected(right.y, m_deadzone)) {
        return;
    }
    ++m_scrollEventCount;
    if (m_scrollEventCount % kStickValueEvery == 1) {
        printLine(kStickValues, stick_math::axisText(right.x), stick_math::axisText(right.y));
    }
    const stick_math::Step step = stick_math::scrollStep(right, m_sensitivity);
    const stick_math::Carried vertical = stick_math::carryOver(step.y, m_scrollCarryVertical);
    const stick_math::Carried horizontal = stick_math::carryOver(step.x, m_scrollCarryHorizontal);
    m_output.scrollByPixels(vertical.whole, horizontal.whole);
    m_scrollCarryVertical = vertical.carry;
    m_scrollCarryHorizontal = horizontal.carry;
}
