#include "ui/MappingSwitchView.h"

#include "ui/AppTheme.h"
#include "ui/ContentViewModel.h"
#include "ui/Fonts.h"
#include "ui/RetroButton.h"

MappingSwitchView::MappingSwitchView(ContentViewModel& model, LocalizationManager& localization,
                                     QWidget* parent)
    : SwitchView(QStringLiteral("mappingCheckbox"), PanelTexts::activeMapping,
                 PanelTexts::Accessible::activeMapping, localization, parent),
      m_model(model),
      m_refreshButton(new RetroButton(QString(), AppTheme::secondaryAccent(), this)) {
    setObjectName(QStringLiteral("mappingSwitchView"));
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setFont(Fonts::system(10, QFont::Bold));
    setDetail(m_refreshButton);

    connect(m_refreshButton, &QPushButton::clicked, &m_model, &ContentViewModel::refreshPermission);
    connect(&m_model, &ContentViewModel::isEnabledChanged, this, &MappingSwitchView::refresh);
    refresh();
}

bool MappingSwitchView::isOn() const {
    return m_model.isEnabled();
}

void MappingSwitchView::turn(bool on) {
    m_model.setEnabled(on);
}

void MappingSwitchView::retranslateDetail(AppLanguage language) {
    m_refreshButton->setText(PanelTexts::refreshSystem.in(language));
    m_refreshButton->setAccessibleDescription(PanelTexts::Accessible::refreshSystem.in(language));
}
