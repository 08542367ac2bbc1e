#include "ui/SupportedControllersView.h"

SupportedControllersView::SupportedControllersView(GameControllerManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager) {}
