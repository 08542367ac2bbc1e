#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The painting shared by every framed element of the window: a hard shadow without blur, offset right and
// down, then the fill, then a solid border drawn inside the edge. The caller's widget
// reserves room for the shadow beyond `body`.
namespace RetroFrame {
void paint(QPainter& painter, const QRect& body, const QColor& fill, int borderWidth,
           const QColor& shadowColor = Qt::transparent, int shadowOffset = 0);
}  // namespace RetroFrame
