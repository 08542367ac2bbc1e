#include "ui/KeyPickerCloseButton.h"

#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"

#include <QPainter>

KeyPickerCloseButton::KeyPickerCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("keyPickerClose"));
    setText(QString::fromUtf8(PanelTexts::closeSheet));
    setFont(Fonts::system(14, QFont::Black));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusFrame::attach(this);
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
