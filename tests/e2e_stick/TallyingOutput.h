#pragma once

#include "platform/InputOutput.h"

#include <mutex>

// Passes every operation on to a real backend and keeps a tally of the pointer, click and scroll posts,
// so a test can compare what the stick asked for with what an X client received. Thread-safe: the stick
// ticker posts, the test reads.
class TallyingOutput final : public InputOutput {
public:
    struct Tally {
        int moves = 0;  // movePointerBy() calls that read the pointer
        long long dx = 0;
        long long dy = 0;
        int clicks = 0;
        int scrolls = 0;
        long long vertical = 0;
        long long horizontal = 0;
        long long down = 0;  // the vertical steps below zero, added up
        int scrollEnds = 0;
    };

    explicit TallyingOutput(InputOutput& backend) : m_backend(backend) {}

    bool isTrusted(bool prompt) override { return m_backend.isTrusted(prompt); }
    bool keyDown(KeyboardKey key) override { return m_backend.keyDown(key); }
    bool keyUp(KeyboardKey key) override { return m_backend.keyUp(key); }
    bool movePointerBy(int dx, int dy) override;
    bool leftClick() override;
    void scrollByPixels(int vertical, int horizontal) override;
    void endScroll() override;
    QString name() const override { return m_backend.name(); }

    Tally tally() const;

private:
    InputOutput& m_backend;
    mutable std::mutex m_mutex;  // guards m_tally
    Tally m_tally;
};
