#include "ui/RetroButton.h"

#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/RetroFrame.h"

#include <QPainter>

namespace {

constexpr int kHorizontalMargin = 16;
constexpr int kVerticalMargin = 8;
constexpr int kBorderWidth = 2;
constexpr int kShadowOffset = 2;
constexpr double kShadowOpacity = 0.10;

}  // namespace

RetroButton::RetroButton(const QString& text, const QColor& fill, QWidget* parent)
    : QPushButton(text, parent), m_fill(fill) {
    setCursor(Qt::PointingHandCursor);
    FocusFrame::attach(this, FocusFrame::Hover::shown, QMargins(0, 0, kShadowOffset, kShadowOffset));
}

void RetroButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect body = rect().adjusted(0, 0, -kShadowOffset, -kShadowOffset);
    const QColor fill = isDown() ? m_fill.darker(115) : m_fill;
    RetroFrame::paint(painter, body, fill, kBorderWidth,
                      AppTheme::withOpacity(QColor(Qt::black), kShadowOpacity), kShadowOffset);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(body, Qt::AlignCenter | Qt::TextSingleLine, text());
}

QSize RetroButton::sizeHint() const {
    const int textWidth = fontMetrics().size(Qt::TextSingleLine, text()).width();
    return {textWidth + 2 * kHorizontalMargin + kShadowOffset,
            Fonts::lineHeight(font()) + 2 * kVerticalMargin + kShadowOffset};
}
