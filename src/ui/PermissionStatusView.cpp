#include "ui/PermissionStatusView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "system/UinputSetup.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/PanelTexts.h"
#include "ui/RetroButton.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PermissionStatusView::PermissionStatusView(GameControllerManager& manager, LocalizationManager& localization,
                                           UrlOpener openUrl, UinputSetup* inputSetup, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_localization(localization), m_openUrl(std::move(openUrl)) {
    setObjectName(QStringLiteral("permissionStatusView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_title = new ThemedLabel(Fonts::captionTitle(), AppTheme::text(), this);
    layout->addWidget(m_title, 0, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    m_square = new FramedBox(AppTheme::accent(), 1, Qt::transparent, 0, this);
    m_square->setObjectName(QStringLiteral("permissionSquare"));
    m_square->setFixedSize(12, 12);
    QFont stateFont = Fonts::base();
    stateFont.setWeight(QFont::Bold);
    m_state = new ThemedLabel(stateFont, AppTheme::text(), this);
    m_state->setObjectName(QStringLiteral("permissionState"));
    m_fixButton = new RetroButton(QString(), AppTheme::accent(), this);
    m_fixButton->setObjectName(QStringLiteral("fixButton"));
    m_fixButton->setFont(Fonts::system(10, QFont::Bold));
    row->addWidget(m_square);
    row->addWidget(m_state);
    row->addStretch(1);
    row->addWidget(m_fixButton);
    layout->addLayout(row);

    if (inputSetup) {
        connect(m_fixButton, &QPushButton::clicked, inputSetup, &UinputSetup::run);
        connect(inputSetup, &UinputSetup::helpNeeded, this, &PermissionStatusView::openHelpPage);
    } else {
        connect(m_fixButton, &QPushButton::clicked, this, &PermissionStatusView::openHelpPage);
    }
    connect(&m_manager, &GameControllerManager::hasAccessibilityPermissionChanged, this,
            &PermissionStatusView::refresh);
    connect(&m_manager, &GameControllerManager::isPermissionLimitedChanged, this,
            &PermissionStatusView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &PermissionStatusView::refresh);
    refresh();
}

void PermissionStatusView::openHelpPage() {
    if (m_openUrl) {
        m_openUrl(inputPermissionHelpUrl());
    }
}

void PermissionStatusView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    // Limited: input is posted, but only X11 (XWayland) windows receive it; FIX leads to full access.
    const bool limited = m_manager.hasAccessibilityPermission() && m_manager.isPermissionLimited();
    const bool granted = m_manager.hasAccessibilityPermission() && !limited;
    m_title->setText(PanelTexts::osAccessibility.in(language));
    m_square->setFill(granted ? AppTheme::success() : AppTheme::accent());
    m_state->setText((limited   ? PanelTexts::limited
                      : granted ? PanelTexts::granted
                                : PanelTexts::denied)
                         .in(language));
    m_state->setColor(limited ? AppTheme::accent() : AppTheme::text());
    m_fixButton->setText(PanelTexts::fix.in(language));
    m_fixButton->setAccessibleDescription(PanelTexts::Accessible::fix.in(language));
    m_fixButton->updateGeometry();
    m_fixButton->setVisible(!granted);
}
