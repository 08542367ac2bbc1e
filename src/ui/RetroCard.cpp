#include "ui/RetroCard.h"

#include "ui/AppTheme.h"

#include <QVBoxLayout>

RetroCard::RetroCard(QWidget* content, const QColor& shadowColor, QWidget* parent)
    : FramedBox(AppTheme::cardBackground(), kBorderWidth, AppTheme::withOpacity(shadowColor, kShadowOpacity),
                kShadowOffset, parent),
      m_content(content),
      m_requestedShadowColor(shadowColor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(marginsInside(kMargin));
    layout->setSpacing(0);
    layout->addWidget(content);
}
