#include "ui/DotGridBackground.h"

#include <QPaintEvent>
#include <QPainter>

DotGridBackground::DotGridBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QPoint> DotGridBackground::dotOrigins(QSize size) {
    QList<QPoint> origins;
    if (size.width() <= 0 || size.height() <= 0) {
        return origins;
    }
    origins.reserve(((size.width() + kSpacing - 1) / kSpacing) * ((size.height() + kSpacing - 1) / kSpacing));
    for (int x = 0; x < size.width(); x += kSpacing) {
        for (int y = 0; y < size.height(); y += kSpacing) {
            origins.append(QPoint(x, y));
        }
    }
    return origins;
}

void DotGridBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, kDotOpacity));
    const QRect dirty = event->rect().adjusted(-kDotDiameter, -kDotDiameter, 0, 0);
    for (const QPoint& origin : dotOrigins(size())) {
        if (dirty.contains(origin)) {
            painter.drawEllipse(QRectF(origin, QSizeF(kDotDiameter, kDotDiameter)));
        }
    }
}
