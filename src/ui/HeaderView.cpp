#include "ui/HeaderView.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/LanguageMenuButton.h"
#include "ui/PanelTexts.h"
#include "ui/SymbolImage.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 16;
constexpr int kBorderWidth = 4;
constexpr double kShadowOpacity = 0.08;
constexpr int kIconHeight = 32;  // the filled controller glyph at a 40-point symbol size, edge to edge
constexpr int kSquareSize = 20;

QWidget* colourSquares(QWidget* parent) {
    auto* squares = new QWidget(parent);
    auto* layout = new QHBoxLayout(squares);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const QColor& colour :
         {AppTheme::accent(), AppTheme::secondaryAccent(), AppTheme::success(), AppTheme::warning()}) {
        auto* square = new FramedBox(colour, 2, Qt::transparent, 0, squares);
        square->setFixedSize(kSquareSize, kSquareSize);
        layout->addWidget(square);
    }
    return squares;
}

}  // namespace

HeaderView::HeaderView(LocalizationManager& localization, QWidget* parent)
    : FramedBox(Qt::white, kBorderWidth, AppTheme::withOpacity(Qt::black, kShadowOpacity), kShadowOffset,
                parent),
      m_localization(localization) {
    setObjectName(QStringLiteral("headerView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(marginsInside(kMargin));
    layout->setSpacing(kSpacing);

    m_icon = new ThemedLabel(Fonts::system(40), AppTheme::accent(), this);
    m_icon->setObjectName(QStringLiteral("headerIcon"));
    m_icon->setPixmap(SymbolImage::pixmap(QStringLiteral("gamecontroller.symbol"), kIconHeight,
                                          AppTheme::accent(), devicePixelRatioF()));
    layout->addWidget(m_icon);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    m_title = new ThemedLabel(Fonts::system(28, QFont::Black, true), AppTheme::borderColor(), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_versionLine = new ThemedLabel(Fonts::system(12, QFont::Bold, true), AppTheme::secondaryText(), this);
    m_versionLine->setObjectName(QStringLiteral("versionLine"));
    titleBlock->addWidget(m_title);
    titleBlock->addWidget(m_versionLine);
    layout->addLayout(titleBlock);
    layout->setAlignment(titleBlock, Qt::AlignVCenter);

    layout->addStretch(1);

    auto* hotkeyBlock = new QVBoxLayout;
    hotkeyBlock->setSpacing(2);
    m_hotkeyTitle = new ThemedLabel(Fonts::system(9, QFont::Bold), AppTheme::secondaryText(), this);
    m_hotkeyTitle->setObjectName(QStringLiteral("hotkeyTitle"));
    m_hotkeyHint = new ThemedLabel(Fonts::system(8), AppTheme::accent(), this);
    m_hotkeyHint->setObjectName(QStringLiteral("hotkeyHint"));
    hotkeyBlock->addWidget(m_hotkeyTitle, 0, Qt::AlignRight);
    hotkeyBlock->addWidget(m_hotkeyHint, 0, Qt::AlignRight);
    layout->addLayout(hotkeyBlock);
    layout->setAlignment(hotkeyBlock, Qt::AlignVCenter);

    m_languageMenu = new LanguageMenuButton(localization, this);
    layout->addWidget(m_languageMenu);
    layout->addWidget(colourSquares(this));

    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &HeaderView::refresh);
    refresh();
}

void HeaderView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    m_icon->setAccessibleName(PanelTexts::Accessible::headerIcon.in(language));
    m_title->setText(PanelTexts::windowTitle.in(language));
    m_versionLine->setText(PanelTexts::versionLine.in(language));
    m_hotkeyTitle->setText(PanelTexts::globalHotkey.in(language));
    m_hotkeyHint->setText(PanelTexts::hotkeyHint.in(language));
}
