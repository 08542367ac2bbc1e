#pragma once

#include "platform/InputOutput.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

// Records what the program would post. Thread-safe, like a real backend. Given a real backend, it
// also forwards every operation to it and records when the program made each event: a key-down's time
// after the backend posted it, a key-up's before, so the gap between them is the hold the program made.
class FakeInputOutput final : public InputOutput {
public:
    enum class Kind { keyDown, keyUp, move, click, scroll, scrollEnd };
    struct Event {
        Kind kind;
        KeyboardKey key = KeyboardKey::space;
        int a = 0;  // dx or vertical
        int b = 0;  // dy or horizontal
        std::chrono::steady_clock::time_point at;
    };

    explicit FakeInputOutput(InputOutput* forwardTo = nullptr) : m_forwardTo(forwardTo) {}

    bool isTrusted(bool prompt) override;
    bool keyDown(KeyboardKey key) override;
    bool keyUp(KeyboardKey key) override;
    bool movePointerBy(int dx, int dy) override;
    bool leftClick() override;
    void scrollByPixels(int vertical, int horizontal) override;
    void endScroll() override;
    InputReach reach() const override { return reachValue; }
    QString name() const override { return QStringLiteral("fake"); }

    std::vector<Event> events() const;
    void clear();

    std::atomic<bool> trusted{true};
    std::atomic<InputReach> reachValue{InputReach::everyWindow};
    std::atomic<bool> failKeyEvents{false};
    std::atomic<bool> failPointer{false};
    std::atomic<int> trustQueries{0};
    std::atomic<int> promptingTrustQueries{0};

private:
    void record(Kind kind, KeyboardKey key = KeyboardKey::space, int a = 0, int b = 0);

    InputOutput* m_forwardTo;  // thread-safe by its contract
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};
