#include "ui/JoystickMouseView.h"

JoystickMouseView::JoystickMouseView(JoystickMouseController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {}
