#pragma once

#include <QWidget>

#include <array>

class JoystickMouseController;
class LocalizationManager;
class FramedBox;
class ThemedLabel;
class QCheckBox;
class StickSlider;

// The stick panel's content: the JOYSTICK_CONTROL switch bound to the stick controller's isEnabled and,
// while it is on, what each stick does and the MOUSE, SCROLL and DEADZONE sliders bound to its settings.
// Every change of isEnabled starts or stops the stick controller (never for the value found at
// construction). Main thread only.
class JoystickMouseView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 16;

    JoystickMouseView(JoystickMouseController& controller, LocalizationManager& localization,
                      QWidget* parent = nullptr);

    QCheckBox* toggle() const { return m_toggle; }
    FramedBox* infoBox() const { return m_infoBox; }
    StickSlider* mouseSlider() const { return m_sliders[0]; }
    StickSlider* scrollSlider() const { return m_sliders[1]; }
    StickSlider* deadzoneSlider() const { return m_sliders[2]; }

private:
    void enabledChanged(bool enabled);
    void showEnabled();
    void retranslate();

    JoystickMouseController& m_controller;
    LocalizationManager& m_localization;
    bool m_enabled;
    QCheckBox* m_toggle;
    FramedBox* m_infoBox;
    ThemedLabel* m_leftInfo = nullptr;
    ThemedLabel* m_rightInfo = nullptr;
    QWidget* m_sliderStack;
    std::array<StickSlider*, 3> m_sliders{};
};
