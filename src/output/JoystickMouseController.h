#pragma once

#include "common/Mutex.h"
#include "interfaces/ControllerServices.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class HeldOutput;
class PointerOutput;
class PeriodicThread;

// The sticks as a mouse: the left stick moves the pointer, pressing it (L3) clicks, once per press however
// short (the ticks count the backend's presses), the right stick scrolls. A click presses and lets go of
// the left button through `held`, as a holder of its own: while a hold has the button down, a click
// neither lets go of it nor leaves the hold's release without its press. A tick every 16 ms on a thread
// of its own while running. start(), stop(), setup() and the
// setters are called on the main thread; the ticks read the four settings (atomics) and the profile.
class JoystickMouseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(float sensitivity READ sensitivity WRITE setSensitivity NOTIFY sensitivityChanged)
    Q_PROPERTY(
        float mouseSensitivity READ mouseSensitivity WRITE setMouseSensitivity NOTIFY mouseSensitivityChanged)
    Q_PROPERTY(float deadzone READ deadzone WRITE setDeadzone NOTIFY deadzoneChanged)

public:
    // `held` is the keyboard simulator's (everything the program holds); `pointer` moves the pointer and
    // the wheel (the program's is `held`, which follows the backend of the moment).
    JoystickMouseController(PointerOutput& pointer, HeldOutput& held, QObject* parent = nullptr);
    // Performs stop() (with its message).
    ~JoystickMouseController() override;

    // The user's switch; the controller never reads it. The stick panel calls start() / stop() when it
    // changes.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Scroll pixels per tick at full deflection (default 3).
    float sensitivity() const;
    void setSensitivity(float value);
    // Pointer pixels per tick at full deflection (default 15).
    float mouseSensitivity() const;
    void setMouseSensitivity(float value);
    // Axis threshold of both sticks, strictly greater counts (default 0.15).
    float deadzone() const;
    void setDeadzone(float value);

    // The profile to read; held weakly, and a disconnected profile reads as none.
    void setup(std::weak_ptr<GamepadProfile> gamepad);
    // Starts the ticker thread (first tick at once); when already running only says so.
    void start();
    // Always prints its line; when running, lets a tick under way finish and joins the ticker thread.
    void stop();
    bool isRunning() const;

signals:
    void isEnabledChanged(bool enabled);
    void sensitivityChanged(float value);
    void mouseSensitivityChanged(float value);
    void deadzoneChanged(float value);

private:
    using Clock = std::chrono::steady_clock;

    // One tick: pointer, click and scrolling (the ticker thread only).
    void tick();
    void reportMissingController();
    // False when the pointer's location could not be read: the tick then ends.
    bool movePointer(StickPosition left);
    void handleClick(const std::shared_ptr<GamepadProfile>& gamepad);
    // From now on the presses of `gamepad` click, and one held now clicks unless the last tick seen had it
    // held already. By start() before the run's thread starts, else by a tick.
    void startCounting(const std::shared_ptr<GamepadProfile>& gamepad);
    void scroll(StickPosition right);

    PointerOutput& m_output;  // the pointer and the wheel; thread-safe by its contract
    HeldOutput& m_held;       // the clicks; thread-safe by its contract

    // Written by the setters on the main thread, read whole by the ticks at the moment of use.
    std::atomic<bool> m_isEnabled{false};
    std::atomic<float> m_sensitivity{3.0f};
    std::atomic<float> m_mouseSensitivity{15.0f};
    std::atomic<float> m_deadzone{0.15f};

    // setup() writes it on the main thread, the ticks read it.
    Mutex m_gamepadMutex;
    std::weak_ptr<GamepadProfile> m_gamepad GUARDED_BY(m_gamepadMutex);

    // Main thread only (start(), stop()). Present exactly while running: a tick at once, then one every
    // 16 ms.
    std::unique_ptr<PeriodicThread> m_ticker;

    // Touched only by the ticks. Ticks of one run never overlap, and a run's thread is joined before the
    // next one starts, so each run sees the values the previous one left; start() sets the counted profile
    // before the run's thread starts.
    Clock::time_point m_lastLogTime;
    std::int64_t m_scrollEventCount = 0;
    bool m_lastLeftThumbstickPressed = false;
    // The profile whose L3 presses the ticks count (held weakly, so a later profile is never taken for it)
    // and its press count at the last tick that read it.
    std::weak_ptr<GamepadProfile> m_countedGamepad;
    std::uint64_t m_countedPresses = 0;
    double m_pointerCarryX = 0.0;
    double m_pointerCarryY = 0.0;
    double m_scrollCarryVertical = 0.0;
    double m_scrollCarryHorizontal = 0.0;
    bool m_scrolling = false;  // the right stick was deflected on the last tick that read it
};
