#include "ui/RetroCard.h"

#include "ui/AppTheme.h"
#include "ui/RetroFrame.h"

#include <QPainter>
#include <QVBoxLayout>

RetroCard::RetroCard(QWidget* content, const QColor& shadowColor, QWidget* parent)
    : QWidget(parent), m_content(content), m_shadowColor(shadowColor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin + kShadowOffset, kMargin + kShadowOffset);
    layout->setSpacing(0);
    layout->addWidget(content);
}

QColor RetroCard::paintedShadowColor() const {
    return AppTheme::withOpacity(m_shadowColor, kShadowOpacity);
}

QRect RetroCard::bodyRect() const {
    return rect().adjusted(0, 0, -kShadowOffset, -kShadowOffset);
}

void RetroCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RetroFrame::paint(painter, bodyRect(), AppTheme::cardBackground(), kBorderWidth, paintedShadowColor(),
                      kShadowOffset);
}
