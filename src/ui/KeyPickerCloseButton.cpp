#include "ui/KeyPickerCloseButton.h"

#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"

#include <QPainter>

KeyPickerCloseButton::KeyPickerCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("keyPickerClose"));
    setText(QString::fromUtf8(PanelTexts::closeSheet));
    setFont(Fonts::system(14, QFont::Black));
    setCursor(Qt::PointingHandCursor);
    // A mouse control, as drawn: it shows no focus, so it takes none (Space would click it unseen).
    setFocusPolicy(Qt::NoFocus);
}

QSize KeyPickerCloseButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

void KeyPickerCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(AppTheme::accent());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
