#include "ui/KeyPickerCell.h"

#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"
#include "ui/RetroFrame.h"

#include <QPainter>

namespace {

constexpr int kTextMargin = 4;

}  // namespace

KeyPickerCell::KeyPickerCell(KeyboardKey key, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent), m_key(key), m_isCurrent(isCurrent) {
    setObjectName(QStringLiteral("keyPickerCell.") + rawValue(key));
    setFont(Fonts::system(11, QFont::Bold));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A mouse control, as drawn: it shows no focus, so it takes none (Space would click it unseen).
    setFocusPolicy(Qt::NoFocus);
}

QColor KeyPickerCell::fill() const {
    return m_isCurrent ? AppTheme::secondaryAccent() : AppTheme::cardBackground();
}

QColor KeyPickerCell::textColor() const {
    return m_isCurrent ? QColor(Qt::white) : AppTheme::text();
}

void KeyPickerCell::setLanguage(AppLanguage language) {
    setText(displayName(m_key, language).toUpper());
    setAccessibleDescription(m_isCurrent ? PanelTexts::Accessible::currentKey.in(language) : QString());
    updateGeometry();
    update();
}

QSize KeyPickerCell::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * (kBorderWidth + kTextMargin), kHeight};
}

QSize KeyPickerCell::minimumSizeHint() const {
    return {2 * kBorderWidth, kHeight};
}

void KeyPickerCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RetroFrame::paint(painter, rect(), fill(), kBorderWidth);
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
