#include "TallyingOutput.h"

#include <algorithm>

bool TallyingOutput::movePointerBy(int dx, int dy) {
    const bool moved = m_backend.movePointerBy(dx, dy);
    if (moved) {
        std::lock_guard lock(m_mutex);
        ++m_tally.moves;
        m_tally.dx += dx;
        m_tally.dy += dy;
    }
    return moved;
}

bool TallyingOutput::leftClick() {
    const bool clicked = m_backend.leftClick();
    if (clicked) {
        std::lock_guard lock(m_mutex);
        ++m_tally.clicks;
    }
    return clicked;
}

void TallyingOutput::scrollByPixels(int vertical, int horizontal) {
    m_backend.scrollByPixels(vertical, horizontal);
    std::lock_guard lock(m_mutex);
    ++m_tally.scrolls;
    m_tally.vertical += vertical;
    m_tally.down += std::min(vertical, 0);
    m_tally.horizontal += horizontal;
}

void TallyingOutput::endScroll() {
    m_backend.endScroll();
    std::lock_guard lock(m_mutex);
    ++m_tally.scrollEnds;
}

TallyingOutput::Tally TallyingOutput::tally() const {
    std::lock_guard lock(m_mutex);
    return m_tally;
}
