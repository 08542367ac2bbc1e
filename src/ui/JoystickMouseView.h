#pragma once

#include <QWidget>

class JoystickMouseController;

// The stick settings card's content: the stick-as-mouse switch and its three sliders. Main thread only.
class JoystickMouseView : public QWidget {
    Q_OBJECT

public:
    explicit JoystickMouseView(JoystickMouseController& controller, QWidget* parent = nullptr);

private:
    JoystickMouseController& m_controller;
};
