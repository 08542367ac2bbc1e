#pragma once

#include "platform/InputOutput.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

// Records what the program would post. Thread-safe, like a real backend.
class FakeInputOutput final : public InputOutput {
public:
    enum class Kind { keyDown, keyUp, move, click, scroll };
    struct Event {
        Kind kind;
        KeyboardKey key = KeyboardKey::space;
        int a = 0;  // dx or vertical
        int b = 0;  // dy or horizontal
        std::chrono::steady_clock::time_point at;
    };

    bool isTrusted(bool prompt) override;
    bool keyDown(KeyboardKey key) override;
    bool keyUp(KeyboardKey key) override;
    bool movePointerBy(int dx, int dy) override;
    bool leftClick() override;
    void scrollByPixels(int vertical, int horizontal) override;
    QString name() const override { return QStringLiteral("fake"); }

    std::vector<Event> events() const;
    void clear();

    std::atomic<bool> trusted{true};
    std::atomic<bool> failKeyEvents{false};
    std::atomic<bool> failPointer{false};
    std::atomic<int> trustQueries{0};
    std::atomic<int> promptingTrustQueries{0};

private:
    void record(Kind kind, KeyboardKey key = KeyboardKey::space, int a = 0, int b = 0);

    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};
