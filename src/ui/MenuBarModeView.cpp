#include "ui/MenuBarModeView.h"

#include "ui/AppTheme.h"
#include "ui/ContentViewModel.h"
#include "ui/Fonts.h"
#include "ui/ThemedLabel.h"

MenuBarModeView::MenuBarModeView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent)
    : SwitchView(QStringLiteral("menuBarCheckbox"), PanelTexts::menuBarMode,
                 PanelTexts::Accessible::menuBarMode, localization, parent),
      m_model(model) {
    setObjectName(QStringLiteral("menuBarModeView"));
    auto* hint = new ThemedLabel(Fonts::system(9), AppTheme::secondaryText(), this);
    hint->setObjectName(QStringLiteral("menuBarHint"));
    hint->setText(QString::fromUtf8(PanelTexts::menuBarHint));
    setDetail(hint, Qt::AlignHCenter);

    connect(&m_model, &ContentViewModel::isMenuBarModeChanged, this, &MenuBarModeView::refresh);
    refresh();
}

bool MenuBarModeView::isOn() const {
    return m_model.isMenuBarMode();
}

void MenuBarModeView::turn(bool on) {
    m_model.setMenuBarMode(on);
}
