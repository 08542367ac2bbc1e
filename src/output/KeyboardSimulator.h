#pragma once

#include "model/KeyboardKey.h"

class InputOutput;

// The program's keyboard output: one tap (key down, 50 ms, key up) per pressKey(). Taps run on one
// serial output thread of the simulator's own, strictly in order and never overlapping, so pressKey()
// returns at once and the main thread never sleeps. The application owns one instance for its whole run.
class KeyboardSimulator {
public:
    explicit KeyboardSimulator(InputOutput& output);
    // Completes every tap already requested (down and up) before it returns.
    ~KeyboardSimulator();
    KeyboardSimulator(const KeyboardSimulator&) = delete;
    KeyboardSimulator& operator=(const KeyboardSimulator&) = delete;

    // May this process post input? Asked with the prompt option. Any thread.
    bool checkAccessibilityPermission();
    // Queues one tap. Any thread.
    void pressKey(KeyboardKey key);
    // Blocks until every requested tap has completed.
    void waitUntilIdle();
};
