#include "ui/ConnectionStatusView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/PanelTexts.h"
#include "ui/SymbolImage.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kConnectorHeight = 22;  // the title text style

QFont boldBase() {
    QFont font = Fonts::base();
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

ConnectionStatusView::ConnectionStatusView(GameControllerManager& manager, LocalizationManager& localization,
                                           QWidget* parent)
    : QWidget(parent), m_manager(manager), m_localization(localization) {
    setObjectName(QStringLiteral("connectionStatusView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    m_title = new ThemedLabel(Fonts::captionTitle(), AppTheme::text(), this);
    m_tag = new ThemedLabel(boldBase(), AppTheme::accent(), this);
    m_tag->setObjectName(QStringLiteral("connectionTag"));
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    titleRow->addWidget(m_tag);
    layout->addLayout(titleRow);

    auto* deviceBox =
        new FramedBox(AppTheme::withOpacity(AppTheme::background(), 0.5), 2, Qt::transparent, 0, this);
    auto* deviceRow = new QHBoxLayout(deviceBox);
    deviceRow->setContentsMargins(deviceBox->marginsInside(12));
    deviceRow->setSpacing(12);
    m_connector = new ThemedLabel(Fonts::system(kConnectorHeight), AppTheme::secondaryText(), deviceBox);
    m_connector->setObjectName(QStringLiteral("connectorSymbol"));
    deviceRow->addWidget(m_connector);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name = new ElidedLabel(Fonts::system(14, QFont::Bold), AppTheme::text(), deviceBox);
    m_name->setObjectName(QStringLiteral("deviceName"));
    m_inputLine = new ThemedLabel(Fonts::system(10), AppTheme::secondaryAccent(), deviceBox);
    m_inputLine->setObjectName(QStringLiteral("inputLine"));
    lines->addWidget(m_name);
    lines->addWidget(m_inputLine);
    deviceRow->addLayout(lines, 1);
    layout->addWidget(deviceBox);

    connect(&m_manager, &GameControllerManager::isControllerConnectedChanged, this,
            &ConnectionStatusView::refresh);
    connect(&m_manager, &GameControllerManager::connectedControllerNameChanged, this,
            &ConnectionStatusView::refresh);
    connect(&m_manager, &GameControllerManager::lastButtonPressedChanged, this,
            &ConnectionStatusView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &ConnectionStatusView::refresh);
    refresh();
}

void ConnectionStatusView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const bool connected = m_manager.isControllerConnected();
    m_title->setText(PanelTexts::sysConnection.in(language));
    if (connected) {
        m_tag->setText(PanelTexts::online.in(language));
        m_tag->setColor(AppTheme::success());
    } else {
        m_tag->setText(PanelTexts::disconnected.in(language));
        m_tag->setColor(AppTheme::accent());
    }

    const QColor connectorColour = connected ? AppTheme::success() : AppTheme::secondaryText();
    m_connector->setColor(connectorColour);
    m_connector->setAccessibleName(
        (connected ? PanelTexts::Accessible::connected : PanelTexts::Accessible::disconnected).in(language));
    m_connector->setPixmap(SymbolImage::pixmap(
        connected ? QStringLiteral("cable.connector") : QStringLiteral("cable.connector.slash"),
        kConnectorHeight, connectorColour, devicePixelRatioF()));

    m_name->setText(connected ? m_manager.connectedControllerName() : PanelTexts::noDeviceFound.in(language));
    const std::optional<GamepadButton> last = m_manager.lastButtonPressed();
    m_inputLine->setVisible(last.has_value());
    if (last) {
        m_inputLine->setText(PanelTexts::input.in(language) + QStringLiteral(": ") +
                             displayName(*last, language));
    }
}
