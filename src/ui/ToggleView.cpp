#include "ui/ToggleView.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/ContentViewModel.h"
#include "ui/Fonts.h"
#include "ui/RetroButton.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

ToggleView::ToggleView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent)
    : QWidget(parent), m_model(model), m_localization(localization) {
    setObjectName(QStringLiteral("toggleView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_checkbox = new QCheckBox(this);
    m_checkbox->setObjectName(QStringLiteral("mappingCheckbox"));
    m_checkbox->setFont(Fonts::captionTitle());
    m_refreshButton = new RetroButton(QString(), AppTheme::secondaryAccent(), this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setFont(Fonts::system(10, QFont::Bold));
    layout->addWidget(m_checkbox, 0, Qt::AlignHCenter);
    layout->addWidget(m_refreshButton);

    connect(m_checkbox, &QCheckBox::toggled, &m_model, &ContentViewModel::setEnabled);
    connect(m_refreshButton, &QPushButton::clicked, &m_model, &ContentViewModel::refreshPermission);
    connect(&m_model, &ContentViewModel::isEnabledChanged, this, &ToggleView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &ToggleView::refresh);
    refresh();
}

void ToggleView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const bool enabled = m_model.isEnabled();
    {
        const QSignalBlocker blocker(m_checkbox);
        m_checkbox->setChecked(enabled);
    }
    m_checkbox->setText(localized(language, QStringLiteral("ACTIVE_MAPPING"), QStringLiteral("激活映射")));
    m_refreshButton->setText(
        localized(language, QStringLiteral("REFRESH_SYSTEM"), QStringLiteral("刷新系统")));
    m_refreshButton->setVisible(enabled);
}
