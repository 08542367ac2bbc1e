#include "controller/RealtimeProbe.h"

#include "controller/ControllerMessages.h"

#include <array>
#include <chrono>
#include <utility>

namespace {

struct ProbedButton {
    GamepadButton button;
    const char* message;
};

constexpr std::array<ProbedButton, 5> kProbedButtons = {{
    {GamepadButton::buttonA, "🔴 检测到A按钮按下！"},
    {GamepadButton::buttonB, "🔴 检测到B按钮按下！"},
    {GamepadButton::buttonX, "🔴 检测到X按钮按下！"},
    {GamepadButton::buttonY, "🔴 检测到Y按钮按下！"},
    {GamepadButton::dpadUp, "🔴 检测到方向键上按下！"},
}};

}  // namespace

RealtimeProbe::RealtimeProbe(std::shared_ptr<GamepadProfile> profile, Log log)
    : m_profile(std::move(profile)), m_log(std::move(log)) {
    m_timer.setInterval(std::chrono::milliseconds(100));
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
}

void RealtimeProbe::start() {
    m_ticks = 0;
    m_timer.start();
}

void RealtimeProbe::stop() {
    m_timer.stop();
}

void RealtimeProbe::tick() {
    ++m_ticks;
    // Every button is tested in every tick, so one tick can report several.
    for (const ProbedButton& probed : kProbedButtons) {
        if (m_profile->isPressed(probed.button)) {
            m_log(QString::fromUtf8(probed.message));
            stop();
        }
    }
    if (m_ticks > kMaximumTicks) {
        m_log(controller_messages::probeTimedOut());
        stop();
    }
}
