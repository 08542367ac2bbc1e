#include "ui/GamepadDetailsView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"
#include "ui/RetroButton.h"
#include "ui/ThemedLabel.h"

#include <QVBoxLayout>

GamepadDetailsView::GamepadDetailsView(GameControllerManager& manager, LocalizationManager& localization,
                                       QWidget* parent)
    : QWidget(parent),
      m_manager(manager),
      m_localization(localization),
      m_title(new ThemedLabel(Fonts::captionTitle(), AppTheme::text(), this)),
      m_type(new ThemedLabel(Fonts::system(11), AppTheme::text(), this)),
      m_ext(new ThemedLabel(Fonts::system(11), AppTheme::accent(), this)),
      m_probe(new RetroButton(QString(), AppTheme::text(), this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);
    stack->addWidget(m_title);

    m_type->setObjectName(QStringLiteral("deviceType"));
    m_ext->setObjectName(QStringLiteral("deviceExt"));
    auto* details = new QVBoxLayout;
    details->setSpacing(kDetailSpacing);
    details->addWidget(m_type);
    details->addWidget(m_ext);
    stack->addLayout(details);

    m_probe->setObjectName(QStringLiteral("startProbe"));
    m_probe->setFont(Fonts::system(10, QFont::Bold));
    m_probe->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_probe, &RetroButton::clicked, &m_manager, &GameControllerManager::startRealtimeMonitoring);
    stack->addWidget(m_probe);

    connect(&m_manager, &GameControllerManager::gamepadTypeChanged, this, &GamepadDetailsView::refresh);
    connect(&m_manager, &GameControllerManager::isExtendedGamepadChanged, this, &GamepadDetailsView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &GamepadDetailsView::refresh);
    refresh();
}

void GamepadDetailsView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const bool extended = m_manager.isExtendedGamepad();
    m_title->setText(PanelTexts::deviceSpecs.in(language));
    m_type->setText(PanelTexts::type.in(language) + QStringLiteral(": ") + m_manager.gamepadType());
    m_ext->setText(PanelTexts::ext.in(language) + QStringLiteral(" : ") +
                   (extended ? PanelTexts::yes : PanelTexts::no).in(language));
    m_ext->setColor(extended ? AppTheme::success() : AppTheme::accent());
    m_probe->setText(PanelTexts::startProbe.in(language));
    m_probe->setAccessibleDescription(PanelTexts::Accessible::startProbe.in(language));
    m_probe->setVisible(extended);
}
