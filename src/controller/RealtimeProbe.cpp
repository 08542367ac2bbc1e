#include "controller/RealtimeProbe.h"

#include "controller/ControllerMessages.h"

#include <array>
#include <chrono>
#include <utility>

namespace {

struct ProbedButton {
    GamepadButton button;
    QString (*message)();
};

// Tested in this order in every tick.
constexpr std::array<ProbedButton, 5> kProbedButtons = {{
    {GamepadButton::buttonA, &controller_messages::probeDetectedA},
    {GamepadButton::buttonB, &controller_messages::probeDetectedB},
    {GamepadButton::buttonX, &controller_messages::probeDetectedX},
    {GamepadButton::buttonY, &controller_messages::probeDetectedY},
    {GamepadButton::dpadUp, &controller_messages::probeDetectedDpadUp},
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
            m_log(probed.message());
            stop();
        }
    }
    if (m_ticks > kMaximumTicks) {
        m_log(controller_messages::probeTimedOut());
        stop();
    }
}
