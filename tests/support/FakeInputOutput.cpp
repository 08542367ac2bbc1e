#include "support/FakeInputOutput.h"

bool FakeInputOutput::isTrusted(bool prompt) {
    ++trustQueries;
    if (prompt) {
        ++promptingTrustQueries;
    }
    return m_forwardTo ? m_forwardTo->isTrusted(prompt) && trusted : trusted.load();
}

bool FakeInputOutput::keyDown(KeyboardKey key) {
    if (failKeyEvents || (m_forwardTo && !m_forwardTo->keyDown(key))) {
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
    return !m_forwardTo || m_forwardTo->keyUp(key);
}

bool FakeInputOutput::movePointerBy(int dx, int dy) {
    if (failPointer || (m_forwardTo && !m_forwardTo->movePointerBy(dx, dy))) {
        return false;
    }
    record(Kind::move, KeyboardKey::space, dx, dy);
    return true;
}

bool FakeInputOutput::leftClick() {
    if (failPointer || (m_forwardTo && !m_forwardTo->leftClick())) {
        return false;
    }
    record(Kind::click);
    return true;
}

void FakeInputOutput::scrollByPixels(int vertical, int horizontal) {
    if (m_forwardTo) {
        m_forwardTo->scrollByPixels(vertical, horizontal);
    }
    record(Kind::scroll, KeyboardKey::space, vertical, horizontal);
}

void FakeInputOutput::endScroll() {
    if (m_forwardTo) {
        m_forwardTo->endScroll();
    }
    record(Kind::scrollEnd);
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
