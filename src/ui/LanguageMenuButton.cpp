#include "ui/LanguageMenuButton.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/RetroFrame.h"
#include "ui/SymbolImage.h"

#include <QMenu>
#include <QPainter>

namespace {

constexpr int kHorizontalMargin = 12;
constexpr int kVerticalMargin = 8;
constexpr int kSpacing = 6;
constexpr int kBorderWidth = 2;
constexpr int kGlobeSize = 14;
constexpr int kCodeSize = 12;
constexpr int kCheckmarkSize = 12;

}  // namespace

LanguageMenuButton::LanguageMenuButton(LocalizationManager& localization, QWidget* parent)
    : QToolButton(parent), m_localization(localization), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("languageMenu"));
    setFont(Fonts::system(kCodeSize, QFont::Bold));
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    m_menu->setFont(Fonts::system(13));
    for (AppLanguage language : kAllAppLanguages) {
        QAction* action = m_menu->addAction(nativeName(language));
        action->setData(rawValue(language));
        connect(action, &QAction::triggered, this,
                [this, language] { m_localization.setCurrentLanguage(language); });
    }
    setMenu(m_menu);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &LanguageMenuButton::refresh);
    refresh();
}

QAction* LanguageMenuButton::actionFor(AppLanguage language) const {
    for (QAction* action : m_menu->actions()) {
        if (action->data().toString() == rawValue(language)) {
            return action;
        }
    }
    return nullptr;
}

void LanguageMenuButton::refresh() {
    const AppLanguage current = m_localization.currentLanguage();
    setText(rawValue(current));
    const QIcon checkmark(SymbolImage::pixmap(QStringLiteral("checkmark"), kCheckmarkSize, AppTheme::text(),
                                              devicePixelRatioF()));
    for (AppLanguage language : kAllAppLanguages) {
        // Compared by the stored form, as the menu's selection is the stored language itself.
        actionFor(language)->setIcon(rawValue(language) == rawValue(current) ? checkmark : QIcon());
    }
    updateGeometry();
    update();
}

QSize LanguageMenuButton::sizeHint() const {
    const int codeWidth = fontMetrics().size(Qt::TextSingleLine, text()).width();
    const int contentHeight = qMax(Fonts::lineHeight(font()), kGlobeSize);
    return {2 * kHorizontalMargin + kGlobeSize + kSpacing + codeWidth, 2 * kVerticalMargin + contentHeight};
}

void LanguageMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = isDown() ? AppTheme::secondaryAccent().darker(115) : AppTheme::secondaryAccent();
    RetroFrame::paint(painter, rect(), fill, kBorderWidth);
    const QRect content =
        rect().adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    const QPixmap globe =
        SymbolImage::pixmap(QStringLiteral("globe"), kGlobeSize, Qt::white, devicePixelRatioF());
    const QSizeF globeSize = globe.deviceIndependentSize();
    painter.drawPixmap(QPointF(content.left(), content.center().y() + 1 - globeSize.height() / 2), globe);
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QRect codeRect = content.adjusted(qRound(globeSize.width()) + kSpacing, 0, 0, 0);
    painter.drawText(codeRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
