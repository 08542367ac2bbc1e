#include "ui/SupportedControllersView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/PanelTexts.h"
#include "ui/RetroButton.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kMarkSpacing = 4;
constexpr int kNoteSpacing = 6;
constexpr int kNoteMargin = 8;
constexpr double kNoteFillOpacity = 0.15;

struct Family {
    ControllerType type;
    PanelText name;
};

constexpr std::array<Family, 4> kFamilies = {{
    {ControllerType::xbox, PanelTexts::xboxFamily},
    {ControllerType::ps4, PanelTexts::ps4Family},
    {ControllerType::ps5, PanelTexts::ps5Family},
    {ControllerType::switchPro, PanelTexts::switchProFamily},
}};

}  // namespace

SupportedControllersView::SupportedControllersView(GameControllerManager& manager,
                                                   LocalizationManager& localization, QWidget* parent)
    : QWidget(parent),
      m_manager(manager),
      m_localization(localization),
      m_openUrl(desktopUrlOpener()),
      m_title(new ThemedLabel(Fonts::captionTitle(), AppTheme::text(), this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);
    stack->addWidget(m_title);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(kRowSpacing);
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kMarkSpacing);
        auto* mark = new ThemedLabel(Fonts::system(10), AppTheme::text(), this);
        mark->setText(QString::fromUtf8(PanelTexts::controllerMark));
        m_families[i] = new ThemedLabel(Fonts::system(9), AppTheme::text(), this);
        row->addWidget(mark);
        row->addWidget(m_families[i]);
        row->addStretch(1);
        rows->addLayout(row);
    }
    stack->addLayout(rows);

    auto* box = new FramedBox(AppTheme::withOpacity(AppTheme::warning(), kNoteFillOpacity), 1,
                              Qt::transparent, 0, this);
    auto* note = new QVBoxLayout(box);
    note->setContentsMargins(box->marginsInside(kNoteMargin));
    note->setSpacing(kNoteSpacing);
    box->setObjectName(QStringLiteral("driverNoteBox"));
    m_note = new ThemedLabel(Fonts::system(8), AppTheme::warning(), box);
    m_note->setObjectName(QStringLiteral("driverNote"));
    note->addWidget(m_note);
    m_download = new RetroButton(QString(), AppTheme::warning(), box);
    m_download->setObjectName(QStringLiteral("downloadDriver"));
    m_download->setFont(Fonts::system(9, QFont::Bold));
    m_download->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_download, &RetroButton::clicked, this, [this] {
        if (m_openUrl) {
            m_openUrl(QUrl(QString::fromLatin1(kDriverPageUrl)));
        }
    });
    note->addWidget(m_download);
    stack->addWidget(box);

    connect(&m_manager, &GameControllerManager::detectedControllerTypeChanged, this,
            &SupportedControllersView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &SupportedControllersView::refresh);
    refresh();
}

ThemedLabel* SupportedControllersView::familyName(ControllerType type) const {
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        if (kFamilies[i].type == type) {
            return m_families[i];
        }
    }
    return nullptr;
}

void SupportedControllersView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    const ControllerType detected = m_manager.detectedControllerType();
    m_title->setText(PanelTexts::supportedControllers.in(language));
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        m_families[i]->setText(kFamilies[i].name.in(language));
        m_families[i]->setColor(kFamilies[i].type == detected ? AppTheme::accent() : AppTheme::text());
    }
    m_note->setText(PanelTexts::driverNote.in(language));
    m_download->setText(PanelTexts::downloadDriver.in(language));
    m_download->setAccessibleDescription(PanelTexts::Accessible::downloadDriver.in(language));
}
