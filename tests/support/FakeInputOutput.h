#pragma once

#include "interfaces/InputOutput.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Records what the program would post. Thread-safe, like a real backend. Given a real backend, it
// also forwards every operation to it and records when the program made each event: a key-down's time
// after the backend posted it, a key-up's before, so the gap between them is the hold the program made.
// A test can make key events fail and hold key-downs until it releases them.
class FakeInputOutput final : public InputOutput {
public:
    enum class Kind { keyDown, keyUp, modifierDown, modifierUp, mouseDown, mouseUp, move, scroll, scrollEnd };
    struct Event {
        Kind kind;
        KeyboardKey key = KeyboardKey::space;
        int a = 0;  // dx or vertical
        int b = 0;  // dy or horizontal
        std::chrono::steady_clock::time_point at;
        KeyModifier modifier = KeyModifier::ctrl;  // modifierDown / modifierUp
        MouseButton button = MouseButton::left;    // mouseDown / mouseUp
    };

    explicit FakeInputOutput(InputOutput* forwardTo = nullptr) : m_forwardTo(forwardTo) {}

    bool isTrusted(bool prompt) override;
    // Recorded by the kind of its target and its half: keyDown, modifierUp, mouseDown, ...
    bool post(OutputTarget target, Press press) override;
    bool movePointerBy(int dx, int dy) override;
    void scrollByPixels(int vertical, int horizontal) override;
    void endScroll() override;
    InputReach reach() const override { return reachValue; }
    QString name() const override { return QStringLiteral("fake"); }

    // What the pointer, mouse button and scroll events so far add up to.
    struct Tally {
        int moves = 0;  // moves the backend made (with a backend: those that read the pointer)
        long long dx = 0;
        long long dy = 0;
        int clicks = 0;  // mouse button downs
        int scrolls = 0;
        long long vertical = 0;
        long long horizontal = 0;
        long long down = 0;  // the vertical steps below zero, added up
        int scrollEnds = 0;
    };

    std::vector<Event> events() const;
    Tally tally() const;
    void clear();

    // From now on keyDown() waits, after saying it was entered, until releaseKeyDowns().
    void holdKeyDowns();
    void releaseKeyDowns();
    // Whether a keyDown() has been entered since holdKeyDowns(), waiting up to `timeout` for one.
    bool waitForAKeyDown(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::atomic<bool> trusted{true};
    std::atomic<InputReach> reachValue{InputReach::everyWindow};
    std::atomic<bool> failKeyEvents{false};  // downs and ups
    std::atomic<bool> failKeyDowns{false};
    std::atomic<int> keyUpsAttempted{0};
    std::atomic<bool> failPointer{false};
    std::atomic<bool> failMouseButtons{false};  // downs and ups, recording nothing
    std::atomic<int> trustQueries{0};
    std::atomic<int> promptingTrustQueries{0};

private:
    bool keyDown(KeyboardKey key);
    bool keyUp(KeyboardKey key);
    bool modifierDown(KeyModifier modifier);
    bool modifierUp(KeyModifier modifier);
    bool mouseButtonDown(MouseButton button);
    bool mouseButtonUp(MouseButton button);
    void record(Kind kind, KeyboardKey key = KeyboardKey::space, int a = 0, int b = 0);
    void recordEvent(Event event);  // stamps it now

    InputOutput* m_forwardTo;    // thread-safe by its contract
    mutable std::mutex m_mutex;  // guards m_events
    std::vector<Event> m_events;
    std::mutex m_holdMutex;  // guards m_downsOpen and m_downEntered
    std::condition_variable m_holdChanged;
    bool m_downsOpen = true;
    bool m_downEntered = false;
};
