#include "ui/ThemedLabel.h"

#include "ui/Fonts.h"

#include <algorithm>

ThemedLabel::ThemedLabel(const QFont& font, const QColor& color, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setColor(color);
}

void ThemedLabel::setColor(const QColor& color) {
    m_color = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

QSize ThemedLabel::sizeHint() const {
    return atLeastOneLine(QLabel::sizeHint());
}

QSize ThemedLabel::minimumSizeHint() const {
    return atLeastOneLine(QLabel::minimumSizeHint());
}

int ThemedLabel::oneLineHeight() const {
    const QMargins margins = contentsMargins();
    return Fonts::lineHeight(font()) + margins.top() + margins.bottom() + 2 * margin();
}

QSize ThemedLabel::atLeastOneLine(QSize size) const {
    // A symbol's picture keeps its own height.
    if (pixmap().isNull()) {
        size.setHeight(std::max(size.height(), oneLineHeight()));
    }
    return size;
}
