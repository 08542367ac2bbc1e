#pragma once

#include <SDL2/SDL_joystick.h>

#include <chrono>
#include <map>

// Lets the SDL thread sleep until a controller has input instead of waking every millisecond. SDL reads
// each opened device from its own file (an evdev or hidraw node); the watch opens the same node a second
// time, only to be woken: every reader of such a node gets its own copy of the events, so draining ours
// takes nothing from SDL. Devices the watch cannot open are pumped every kUnwatchedInterval; virtual
// devices need no watching, since every change to them arrives as a command that wakes the thread.
// SDL thread only.
class SdlInputWatch {
public:
    // How long the thread sleeps without input or commands: it still pumps SDL for hot-plugging.
    static constexpr std::chrono::milliseconds kIdleInterval{100};
    static constexpr std::chrono::milliseconds kUnwatchedInterval{1};

    SdlInputWatch() = default;
    ~SdlInputWatch();
    SdlInputWatch(const SdlInputWatch&) = delete;
    SdlInputWatch& operator=(const SdlInputWatch&) = delete;

    // A device SDL has opened; `path` is SDL_JoystickPath's (null when SDL has none).
    void watch(SDL_JoystickID instance, const char* path, bool isVirtual);
    void unwatch(SDL_JoystickID instance);

    // Sleeps until a watched device or `wakeFd` is readable, or the interval passes; drains what woke it.
    void wait(int wakeFd);

    // How many devices are pumped on the short interval (for tests and diagnostics).
    int unwatchedCount() const;

private:
    static constexpr int kUnwatched = -1;
    static void drain(int fd);

    std::map<SDL_JoystickID, int> m_files;  // kUnwatched for a device that must be pumped often
};
