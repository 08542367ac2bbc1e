#include "ui/MenuBarModeView.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/ContentViewModel.h"
#include "ui/Fonts.h"
#include "ui/ThemedLabel.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

MenuBarModeView::MenuBarModeView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent)
    : QWidget(parent), m_model(model), m_localization(localization) {
    setObjectName(QStringLiteral("menuBarModeView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_checkbox = new QCheckBox(this);
    m_checkbox->setObjectName(QStringLiteral("menuBarCheckbox"));
    m_checkbox->setFont(Fonts::captionTitle());
    // Only one form: the status area's own menu is English too.
    m_hint = new ThemedLabel(Fonts::system(9), AppTheme::secondaryText(), this);
    m_hint->setObjectName(QStringLiteral("menuBarHint"));
    m_hint->setText(QStringLiteral("App is hidden in menu bar"));
    layout->addWidget(m_checkbox, 0, Qt::AlignHCenter);
    layout->addWidget(m_hint, 0, Qt::AlignHCenter);

    connect(m_checkbox, &QCheckBox::toggled, this, [this](bool on) {
        m_model.setMenuBarMode(on);
        // The mode may stay off (no status area): show what it is, not what was clicked.
        refresh();
    });
    connect(&m_model, &ContentViewModel::isMenuBarModeChanged, this, &MenuBarModeView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &MenuBarModeView::refresh);
    refresh();
}

void MenuBarModeView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const bool on = m_model.isMenuBarMode();
    {
        const QSignalBlocker blocker(m_checkbox);
        m_checkbox->setChecked(on);
    }
    m_checkbox->setText(localized(language, QStringLiteral("MENU_BAR_MODE"), QStringLiteral("菜单栏模式")));
    m_hint->setVisible(on);
}
