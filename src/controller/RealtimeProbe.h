#pragma once

#include "interfaces/ControllerServices.h"

#include <QTimer>

#include <functional>
#include <memory>

// The real-time monitoring probe: every 100 ms on the main thread it tests five buttons of a profile and
// logs each one pressed, ending at the first detection or at the 101st tick (about ten seconds).
// Main thread only.
class RealtimeProbe {
public:
    using Log = std::function<void(const QString&)>;

    RealtimeProbe(std::shared_ptr<GamepadProfile> profile, Log log);

    void start();
    // No further tick; silent.
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // One tick; the timer calls it.
    void tick();

    static constexpr int kMaximumTicks = 100;

private:
    std::shared_ptr<GamepadProfile> m_profile;
    Log m_log;
    int m_ticks = 0;
    QTimer m_timer;
};
