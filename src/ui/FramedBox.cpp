#include "ui/FramedBox.h"

#include "ui/RetroFrame.h"

#include <QPainter>

FramedBox::FramedBox(const QColor& fill, int borderWidth, const QColor& shadowColor, int shadowOffset,
                     QWidget* parent)
    : QWidget(parent),
      m_fill(fill),
      m_borderWidth(borderWidth),
      m_shadowColor(shadowColor),
      m_shadowOffset(shadowOffset) {}

void FramedBox::setFill(const QColor& fill) {
    if (fill != m_fill) {
        m_fill = fill;
        update();
    }
}

QRect FramedBox::bodyRect() const {
    return rect().adjusted(0, 0, -m_shadowOffset, -m_shadowOffset);
}

QMargins FramedBox::marginsInside(int margin) const {
    return {margin, margin, margin + m_shadowOffset, margin + m_shadowOffset};
}

void FramedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RetroFrame::paint(painter, bodyRect(), m_fill, m_borderWidth, m_shadowColor, m_shadowOffset);
}
