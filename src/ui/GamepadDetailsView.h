#pragma once

#include <QWidget>

class GameControllerManager;

// The device card's content: the attached controller's type and profile. Main thread only.
class GamepadDetailsView : public QWidget {
    Q_OBJECT

public:
    explicit GamepadDetailsView(GameControllerManager& manager, QWidget* parent = nullptr);

private:
    GameControllerManager& m_manager;
};
