#include "ui/StickSlider.h"

#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/ThemedLabel.h"

#include <QAccessibleWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The slider of a stick setting as a screen reader sees it: Qt's own would report the slider's index on
// the grid (10 for a MOUSE of 15).
class AccessibleStickSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleStickSlider(QSlider* slider, const StickSlider& setting)
        : QAccessibleWidget(slider, QAccessible::Slider), m_setting(setting) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text text) const override {
        return text == QAccessible::Value ? m_setting.valueText() : QAccessibleWidget::text(text);
    }

    QVariant currentValue() const override { return static_cast<double>(m_setting.value()); }
    void setCurrentValue(const QVariant& value) override {
        slider()->setValue(StickSlider::indexOf(m_setting.grid(), value.toFloat()));
    }
    QVariant minimumValue() const override { return m_setting.grid().loHundredths / 100.0; }
    QVariant maximumValue() const override { return m_setting.grid().hiHundredths / 100.0; }
    QVariant minimumStepSize() const override { return m_setting.grid().stepHundredths / 100.0; }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == increaseAction()) {
            slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else if (name == decreaseAction()) {
            slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }

    const StickSlider& m_setting;
};

// A setting's one slider is its only QSlider child.
QAccessibleInterface* accessibleStickSlider(const QString& className, QObject* object) {
    auto* setting = object ? qobject_cast<StickSlider*>(object->parent()) : nullptr;
    if (className != QLatin1String("QSlider") || !setting) {
        return nullptr;
    }
    return new AccessibleStickSlider(static_cast<QSlider*>(object), *setting);
}

}  // namespace

StickSlider::StickSlider(Texts texts, Grid grid, std::function<void(float)> write, QWidget* parent)
    : QWidget(parent),
      m_texts(texts),
      m_grid(grid),
      m_write(std::move(write)),
      m_label(new ThemedLabel(Fonts::system(10), AppTheme::text(), this)),
      m_slider(new QSlider(Qt::Horizontal, this)) {
    // Asked before Qt's own factory (the last installed is asked first); installing again changes nothing.
    QAccessible::installFactory(&accessibleStickSlider);
    setObjectName(QStringLiteral("stickSlider.") + QString::fromUtf8(texts.name.english));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The panel's slider stack spaces every label and slider alike.
    stack->setSpacing(8);
    stack->addWidget(m_label);
    stack->addWidget(m_slider);

    m_slider->setRange(0, (grid.hiHundredths - grid.loHundredths) / grid.stepHundredths);
    FocusFrame::attach(m_slider, FocusFrame::Hover::leftToTheStyle);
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
    m_slider->setAccessibleName(m_texts.name.in(language));
    m_slider->setAccessibleDescription(m_texts.description.in(language));
    updateLabel();
}

QString StickSlider::valueText() const {
    // Formatted with a decimal point whatever the locale.
    return QString::number(static_cast<double>(m_value), 'f', m_grid.decimals);
}

QString StickSlider::labelText() const {
    return m_label->text();
}

void StickSlider::updateLabel() {
    m_label->setText(m_texts.name.in(m_language) + QStringLiteral(": ") + valueText());
}
