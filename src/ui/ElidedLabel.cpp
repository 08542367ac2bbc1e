#include "ui/ElidedLabel.h"

#include <QPainter>

QSize ElidedLabel::sizeHint() const {
    return {QLabel::sizeHint().width(), oneLineHeight()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, oneLineHeight()};
}

QString ElidedLabel::displayedText() const {
    QString oneLine = text();
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(oneLine, Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, displayedText());
}
