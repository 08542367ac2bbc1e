#include "ui/ThemedLabel.h"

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
