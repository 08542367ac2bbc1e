#include "support/FakeInputOutput.h"

bool FakeInputOutput::isTrusted(bool prompt) {
    ++trustQueries;
    if (prompt) {
        ++promptingTrustQueries;
    }
    return trusted;
}

bool FakeInputOutput::keyDown(KeyboardKey key) {
    if (failKeyEvents) {
        return false;
    }
    record(Kind::keyDown, key);
    return true;
}

bool FakeInputOutput::keyUp(KeyboardKey key) {
    if (failKeyEvents) {
        return false;
    }
    record(Kind::keyUp, key);
    return true;
}

bool FakeInputOutput::movePointerBy(int dx, int dy) {
    if (failPointer) {
        return false;
    }
    record(Kind::move, KeyboardKey::space, dx, dy);
    return true;
}

bool FakeInputOutput::leftClick() {
    if (failPointer) {
        return false;
    }
    record(Kind::click);
    return true;
}

void FakeInputOutput::scrollByPixels(int vertical, int horizontal) {
    record(Kind::scroll, KeyboardKey::space, vertical, horizontal);
}

std::vector<FakeInputOutput::Event> FakeInputOutput::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void FakeInputOutput::clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

void FakeInputOutput::record(Kind kind, KeyboardKey key, int a, int b) {
    const Event event{kind, key, a, b, std::chrono::steady_clock::now()};
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
}
