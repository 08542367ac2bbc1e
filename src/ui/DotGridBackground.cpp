#include "ui/DotGridBackground.h"

#include <QPaintEvent>
#include <QPainter>

DotGridBackground::DotGridBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DotGridBackground::paintEvent(QPaintEvent* event) {
    // One period of the grid, drawn once per device pixel ratio and then tiled: ~2 000 antialiased
    // ellipses per full paint cost about 2 ms, the tiles next to nothing, with the same pixels.
    const qreal ratio = devicePixelRatioF();
    if (m_tile.isNull() || m_tile.devicePixelRatio() != ratio) {
        QPixmap tile(QSize(kSpacing, kSpacing) * ratio);
        tile.setDevicePixelRatio(ratio);
        tile.fill(Qt::transparent);
        QPainter dot(&tile);
        dot.setRenderHint(QPainter::Antialiasing);
        dot.setPen(Qt::NoPen);
        dot.setBrush(QColor::fromRgbF(0, 0, 0, kDotOpacity));
        dot.drawEllipse(QRectF(0, 0, kDotDiameter, kDotDiameter));
        dot.end();
        m_tile = tile;
    }
    QPainter painter(this);
    // The grid is anchored at the top-left corner: the tiles start at (0, 0), whatever part is painted.
    painter.drawTiledPixmap(event->rect(), m_tile, event->rect().topLeft());
}
