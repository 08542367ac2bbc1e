#include "ui/JoystickMouseView.h"

#include "model/LocalizationManager.h"
#include "output/JoystickMouseController.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/PanelTexts.h"
#include "ui/StickSlider.h"
#include "ui/ThemedLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kInfoSpacing = 4;
constexpr int kInfoMargin = 8;
constexpr double kInfoFillOpacity = 0.5;
constexpr int kSliderSpacing = 8;

// The three grids, in hundredths: MOUSE 5-30 by 1, SCROLL 1-10 by 0.5, DEADZONE 0.05-0.5 by 0.05.
constexpr StickSlider::Grid kMouseGrid{500, 3000, 100, 1};
constexpr StickSlider::Grid kScrollGrid{100, 1000, 50, 1};
constexpr StickSlider::Grid kDeadzoneGrid{5, 50, 5, 2};

// "🕹️" and a text: one line of the info box.
ThemedLabel* addInfoLine(QVBoxLayout* stack, const QColor& color, QWidget* parent) {
    auto* line = new QHBoxLayout;
    line->setSpacing(kInfoSpacing);
    auto* mark = new ThemedLabel(Fonts::system(10), AppTheme::text(), parent);
    mark->setText(QString::fromUtf8(PanelTexts::stickMark));
    auto* text = new ThemedLabel(Fonts::system(9), color, parent);
    line->addWidget(mark);
    line->addWidget(text);
    line->addStretch(1);
    stack->addLayout(line);
    return text;
}

}  // namespace

JoystickMouseView::JoystickMouseView(JoystickMouseController& controller, LocalizationManager& localization,
                                     QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_localization(localization),
      m_enabled(controller.isEnabled()),
      m_toggle(new QCheckBox(this)),
      m_infoBox(new FramedBox(AppTheme::withOpacity(AppTheme::background(), kInfoFillOpacity), 1,
                              Qt::transparent, 0, this)),
      m_sliderStack(new QWidget(this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);

    m_toggle->setObjectName(QStringLiteral("joystickToggle"));
    m_toggle->setFont(Fonts::captionTitle());
    QPalette palette = m_toggle->palette();
    palette.setColor(QPalette::WindowText, AppTheme::text());
    m_toggle->setPalette(palette);
    stack->addWidget(m_toggle, 0, Qt::AlignHCenter);

    m_infoBox->setObjectName(QStringLiteral("joystickInfo"));
    auto* info = new QVBoxLayout(m_infoBox);
    info->setContentsMargins(m_infoBox->marginsInside(kInfoMargin));
    info->setSpacing(kInfoSpacing);
    m_leftInfo = addInfoLine(info, AppTheme::secondaryAccent(), m_infoBox);
    m_rightInfo = addInfoLine(info, AppTheme::success(), m_infoBox);
    stack->addWidget(m_infoBox, 0, Qt::AlignHCenter);

    auto* sliders = new QVBoxLayout(m_sliderStack);
    sliders->setContentsMargins(0, 0, 0, 0);
    sliders->setSpacing(kSliderSpacing);
    JoystickMouseController* stick = &m_controller;
    m_sliders = {
        new StickSlider(
            {PanelTexts::mouseSlider, PanelTexts::Accessible::mouseSlider}, kMouseGrid,
            [stick](float value) { stick->setMouseSensitivity(value); }, m_sliderStack),
        new StickSlider(
            {PanelTexts::scrollSlider, PanelTexts::Accessible::scrollSlider}, kScrollGrid,
            [stick](float value) { stick->setSensitivity(value); }, m_sliderStack),
        new StickSlider(
            {PanelTexts::deadzoneSlider, PanelTexts::Accessible::deadzoneSlider}, kDeadzoneGrid,
            [stick](float value) { stick->setDeadzone(value); }, m_sliderStack),
    };
    for (StickSlider* slider : m_sliders) {
        sliders->addWidget(slider);
    }
    stack->addWidget(m_sliderStack);

    connect(m_toggle, &QCheckBox::toggled, &m_controller, &JoystickMouseController::setEnabled);
    connect(&m_controller, &JoystickMouseController::isEnabledChanged, this,
            &JoystickMouseView::enabledChanged);
    connect(&m_controller, &JoystickMouseController::mouseSensitivityChanged, mouseSlider(),
            &StickSlider::showValue);
    connect(&m_controller, &JoystickMouseController::sensitivityChanged, scrollSlider(),
            &StickSlider::showValue);
    connect(&m_controller, &JoystickMouseController::deadzoneChanged, deadzoneSlider(),
            &StickSlider::showValue);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
            &JoystickMouseView::retranslate);

    mouseSlider()->showValue(m_controller.mouseSensitivity());
    scrollSlider()->showValue(m_controller.sensitivity());
    deadzoneSlider()->showValue(m_controller.deadzone());
    showEnabled();
    retranslate();
}

void JoystickMouseView::enabledChanged(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    showEnabled();
    if (enabled) {
        m_controller.start();
    } else {
        m_controller.stop();
    }
}

void JoystickMouseView::showEnabled() {
    const QSignalBlocker blocker(m_toggle);
    m_toggle->setChecked(m_enabled);
    m_infoBox->setVisible(m_enabled);
    m_sliderStack->setVisible(m_enabled);
}

void JoystickMouseView::retranslate() {
    const AppLanguage language = m_localization.currentLanguage();
    m_toggle->setText(PanelTexts::joystickControl.in(language));
    m_toggle->setAccessibleDescription(PanelTexts::Accessible::joystickControl.in(language));
    m_leftInfo->setText(PanelTexts::leftStickInfo.in(language));
    m_rightInfo->setText(PanelTexts::rightStickInfo.in(language));
    for (StickSlider* slider : m_sliders) {
        slider->setLanguage(language);
    }
}
