#include "support/FakeInputOutput.h"

#include <algorithm>

bool FakeInputOutput::isTrusted(bool prompt) {
    ++trustQueries;
    if (prompt) {
        ++promptingTrustQueries;
    }
    return m_forwardTo ? m_forwardTo->isTrusted(prompt) && trusted : trusted.load();
}

bool FakeInputOutput::post(OutputTarget target, Press press) {
    const bool down = press == Press::down;
    if (const auto* key = std::get_if<KeyboardKey>(&target)) {
        return down ? keyDown(*key) : keyUp(*key);
    }
    if (const auto* modifier = std::get_if<KeyModifier>(&target)) {
        return down ? modifierDown(*modifier) : modifierUp(*modifier);
    }
    const MouseButton button = std::get<MouseButton>(target);
    return down ? mouseButtonDown(button) : mouseButtonUp(button);
}

bool FakeInputOutput::keyDown(KeyboardKey key) {
    {
        std::unique_lock lock(m_holdMutex);
        m_downEntered = true;
        m_holdChanged.notify_all();
        m_holdChanged.wait(lock, [this] { return m_downsOpen; });
    }
    if (failKeyDowns || failKeyEvents || (m_forwardTo && !m_forwardTo->post(key, Press::down))) {
        return false;
    }
    record(Kind::keyDown, key);
    return true;
}

bool FakeInputOutput::keyUp(KeyboardKey key) {
    ++keyUpsAttempted;
    if (failKeyEvents) {
        return false;
    }
    record(Kind::keyUp, key);
    return !m_forwardTo || m_forwardTo->post(key, Press::up);
}

// Modifiers and mouse buttons forward and record like keys, without the hold; mouse buttons fail on request.
bool FakeInputOutput::modifierDown(KeyModifier modifier) {
    recordEvent({Kind::modifierDown, KeyboardKey::space, 0, 0, {}, modifier});
    return !m_forwardTo || m_forwardTo->post(modifier, Press::down);
}

bool FakeInputOutput::modifierUp(KeyModifier modifier) {
    recordEvent({Kind::modifierUp, KeyboardKey::space, 0, 0, {}, modifier});
    return !m_forwardTo || m_forwardTo->post(modifier, Press::up);
}

bool FakeInputOutput::mouseButtonDown(MouseButton button) {
    if (failMouseButtons) {
        return false;
    }
    recordEvent({Kind::mouseDown, KeyboardKey::space, 0, 0, {}, KeyModifier::ctrl, button});
    return !m_forwardTo || m_forwardTo->post(button, Press::down);
}

bool FakeInputOutput::mouseButtonUp(MouseButton button) {
    if (failMouseButtons) {
        return false;
    }
    recordEvent({Kind::mouseUp, KeyboardKey::space, 0, 0, {}, KeyModifier::ctrl, button});
    return !m_forwardTo || m_forwardTo->post(button, Press::up);
}

bool FakeInputOutput::movePointerBy(int dx, int dy) {
    if (failPointer || (m_forwardTo && !m_forwardTo->movePointerBy(dx, dy))) {
        return false;
    }
    record(Kind::move, KeyboardKey::space, dx, dy);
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

FakeInputOutput::Tally FakeInputOutput::tally() const {
    std::lock_guard lock(m_mutex);
    Tally tally;
    for (const Event& event : m_events) {
        switch (event.kind) {
            case Kind::move:
                ++tally.moves;
                tally.dx += event.a;
                tally.dy += event.b;
                break;
            case Kind::mouseDown:
                ++tally.clicks;
                break;
            case Kind::scroll:
                ++tally.scrolls;
                tally.vertical += event.a;
                tally.down += std::min(event.a, 0);
                tally.horizontal += event.b;
                break;
            case Kind::scrollEnd:
                ++tally.scrollEnds;
                break;
            case Kind::keyDown:
            case Kind::keyUp:
            case Kind::modifierDown:
            case Kind::modifierUp:
            case Kind::mouseUp:
                break;
        }
    }
    return tally;
}

void FakeInputOutput::holdKeyDowns() {
    std::lock_guard lock(m_holdMutex);
    m_downsOpen = false;
    m_downEntered = false;
}

void FakeInputOutput::releaseKeyDowns() {
    {
        std::lock_guard lock(m_holdMutex);
        m_downsOpen = true;
    }
    m_holdChanged.notify_all();
}

bool FakeInputOutput::waitForAKeyDown(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_holdMutex);
    return m_holdChanged.wait_for(lock, timeout, [this] { return m_downEntered; });
}

void FakeInputOutput::clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

void FakeInputOutput::record(Kind kind, KeyboardKey key, int a, int b) {
    recordEvent({kind, key, a, b, {}});
}

void FakeInputOutput::recordEvent(Event event) {
    event.at = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
}
