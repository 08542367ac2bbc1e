#pragma once

#include "LatencySamples.h"

#include <chrono>
#include <cstddef>
#include <functional>

class XKeyReceiver;

// The benchmarks' press loop: after a random 1-3 ms gap (so presses do not lock to any poll interval),
// press the button, wait for the key-down in the receiver, release it and wait for the key-up; the first
// 20 presses warm up and are not counted. Each counted press adds press -> key-down to `samples` and, when
// `releases` is given, release -> key-up to it. Runs on the calling thread (not the one the program under
// test needs free); `setButton` is called there.
struct PressDriver {
    std::function<void(bool pressed)> setButton = nullptr;
    // Called after each counted key-down with the press's index and when it was pressed.
    std::function<void(std::size_t index, std::chrono::steady_clock::time_point pressed)> pressed = nullptr;
    LatencySamples* releases = nullptr;
    // Waited after each key-up, before the next gap: the floor at a tap's rhythm.
    std::chrono::milliseconds afterUp{0};

    // False when a key event did not arrive within two seconds.
    bool run(XKeyReceiver& receiver, int presses, LatencySamples& samples) const;
};
