#include "ui/RetroFrame.h"

#include "ui/AppTheme.h"

#include <QPainter>

#include <algorithm>

namespace RetroFrame {

void paint(QPainter& painter, const QRect& body, const QColor& fill, int borderWidth,
           const QColor& shadowColor, int shadowOffset) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (shadowOffset > 0 && shadowColor.alpha() > 0) {
        painter.fillRect(body.translated(shadowOffset, shadowOffset), shadowColor);
    }
    painter.fillRect(body, fill);
    if (borderWidth > 0) {
        // Four strips rather than a stroked path: whole pixels, the same on every paint engine.
        const QColor border = AppTheme::borderColor();
        const int w = std::min({borderWidth, body.width() / 2, body.height() / 2});
        painter.fillRect(QRect(body.left(), body.top(), body.width(), w), border);
        painter.fillRect(QRect(body.left(), body.bottom() - w + 1, body.width(), w), border);
        painter.fillRect(QRect(body.left(), body.top() + w, w, body.height() - 2 * w), border);
        painter.fillRect(QRect(body.right() - w + 1, body.top() + w, w, body.height() - 2 * w), border);
    }
    painter.restore();
}

}  // namespace RetroFrame
