#include "ui/StickSlider.h"

#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/ThemedLabel.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

StickSlider::StickSlider(PanelText name, Grid grid, std::function<void(float)> write, QWidget* parent)
    : QWidget(parent),
      m_name(name),
      m_grid(grid),
      m_write(std::move(write)),
      m_label(new ThemedLabel(Fonts::system(10), AppTheme::text(), this)),
      m_slider(new QSlider(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("stickSlider.") + QString::fromUtf8(name.english));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The panel's slider stack spaces every label and slider alike.
    stack->setSpacing(8);
    stack->addWidget(m_label);
    stack->addWidget(m_slider);

    m_slider->setRange(0, (grid.hiHundredths - grid.loHundredths) / grid.stepHundredths);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int index) { m_write(valueAt(m_grid, index)); });
}

float StickSlider::valueAt(const Grid& grid, int index) {
    // One rounding, from the exact decimal to float: 0.05 + 2 x 0.05 is the float nearest 0.15.
    return static_cast<float>((grid.loHundredths + index * grid.stepHundredths) / 100.0);
}

int StickSlider::indexOf(const Grid& grid, float value) {
    const double steps = (value * 100.0 - grid.loHundredths) / grid.stepHundredths;
    const int last = (grid.hiHundredths - grid.loHundredths) / grid.stepHundredths;
    return std::clamp(static_cast<int>(std::lround(std::isfinite(steps) ? steps : 0.0)), 0, last);
}

void StickSlider::showValue(float value) {
    m_value = value;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(indexOf(m_grid, value));
    updateLabel();
}

void StickSlider::setLanguage(AppLanguage language) {
    m_language = language;
    updateLabel();
}

QString StickSlider::labelText() const {
    return m_label->text();
}

void StickSlider::updateLabel() {
    // Formatted with a decimal point whatever the locale.
    m_label->setText(m_name.in(m_language) + QStringLiteral(": ") +
                     QString::number(static_cast<double>(m_value), 'f', m_grid.decimals));
}
