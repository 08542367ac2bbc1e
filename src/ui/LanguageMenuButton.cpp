#include "ui/LanguageMenuButton.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"
#include "ui/RetroFrame.h"
#include "ui/SymbolImage.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kHorizontalMargin = 12;
constexpr int kVerticalMargin = 8;
constexpr int kSpacing = 6;
constexpr int kBorderWidth = 2;
constexpr int kGlobeSize = 14;
constexpr int kCodeSize = 12;

// The entries are checkable, so the accessibility bus reports the current one as checked; the window
// shows the check mark after the current entry's name, in the column a shortcut would take, so the style
// draws no check box of its own before it.
class LanguageMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (action->isChecked()) {
            option->text += QStringLiteral("\t✓");
        }
        option->checkType = QStyleOptionMenuItem::NotCheckable;
        option->checked = false;
    }
};

class AccessibleLanguageMenuButton : public QAccessibleWidget {
public:
    explicit AccessibleLanguageMenuButton(LanguageMenuButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(button()->languageMenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == button()->languageMenu() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!button()->isEnabled()) {
            return;
        }
        if (name == showMenuAction() || name == pressAction()) {
            // Not a click: that would wait for the choice inside the call from the accessibility bus.
            button()->popUpMenu();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    LanguageMenuButton* button() const { return static_cast<LanguageMenuButton*>(widget()); }
};

QAccessibleInterface* accessibleLanguageMenuButton(const QString& className, QObject* object) {
    if (className != QLatin1String("LanguageMenuButton")) {
        return nullptr;
    }
    return new AccessibleLanguageMenuButton(static_cast<LanguageMenuButton*>(object));
}

}  // namespace

LanguageMenuButton::LanguageMenuButton(LocalizationManager& localization, QWidget* parent)
    : QToolButton(parent), m_localization(localization), m_menu(new LanguageMenu(this)) {
    QAccessible::installFactory(&accessibleLanguageMenuButton);
    setObjectName(QStringLiteral("languageMenu"));
    setFont(Fonts::system(kCodeSize, QFont::Bold));
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    FocusFrame::attach(this);
    m_menu->setFont(Fonts::system(13));
    for (AppLanguage language : kAllAppLanguages) {
        QAction* action = m_menu->addAction(nativeName(language));
        action->setData(rawValue(language));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, language] {
            // A menu closes itself when an item is clicked, not when the accessibility bus triggers it.
            m_menu->hide();
            m_localization.setCurrentLanguage(language);
        });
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

void LanguageMenuButton::popUpMenu() {
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void LanguageMenuButton::refresh() {
    const AppLanguage current = m_localization.currentLanguage();
    setText(rawValue(current));
    setAccessibleName(PanelTexts::Accessible::language.in(current) + QStringLiteral(": ") +
                      nativeName(current));
    setAccessibleDescription(PanelTexts::Accessible::languageMenu.in(current));
    m_menu->setAccessibleName(PanelTexts::Accessible::language.in(current));
    for (AppLanguage language : kAllAppLanguages) {
        // Compared by the stored form, as the menu's selection is the stored language itself.
        actionFor(language)->setChecked(rawValue(language) == rawValue(current));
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
