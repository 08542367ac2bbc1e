#include "ui/SwitchView.h"

#include "model/LocalizationManager.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

SwitchView::SwitchView(const QString& checkboxName, PanelText title, PanelText description,
                       LocalizationManager& localization, QWidget* parent)
    : QWidget(parent),
      m_localization(localization),
      m_title(title),
      m_description(description),
      m_checkbox(new QCheckBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_checkbox->setObjectName(checkboxName);
    m_checkbox->setFont(Fonts::captionTitle());
    FocusFrame::attach(m_checkbox, FocusFrame::Hover::leftToTheStyle);
    layout->addWidget(m_checkbox, 0, Qt::AlignHCenter);

    connect(m_checkbox, &QCheckBox::toggled, this, [this](bool on) {
        turn(on);
        refresh();
    });
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &SwitchView::refresh);
}

void SwitchView::setDetail(QWidget* detail, Qt::Alignment alignment) {
    m_detail = detail;
    static_cast<QVBoxLayout*>(layout())->addWidget(detail, 0, alignment);
}

void SwitchView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const bool on = isOn();
    {
        const QSignalBlocker blocker(m_checkbox);
        m_checkbox->setChecked(on);
    }
    m_checkbox->setText(m_title.in(language));
    m_checkbox->setAccessibleDescription(m_description.in(language));
    retranslateDetail(language);
    if (m_detail) {
        m_detail->setVisible(on);
    }
}
