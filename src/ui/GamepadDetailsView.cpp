#include "ui/GamepadDetailsView.h"

GamepadDetailsView::GamepadDetailsView(GameControllerManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager) {}
