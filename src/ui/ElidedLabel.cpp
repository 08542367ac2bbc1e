#include "ui/ElidedLabel.h"

#include <QPainter>

namespace {

// What QLabel gives a text of one line.
int oneLineHeight(const QLabel& label) {
    const QMargins margins = label.contentsMargins();
    return label.fontMetrics().height() + margins.top() + margins.bottom() + 2 * label.margin();
}

}  // namespace

QSize ElidedLabel::sizeHint() const {
    return {QLabel::sizeHint().width(), oneLineHeight(*this)};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, oneLineHeight(*this)};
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
