#pragma once

#include <QWidget>

class GameControllerManager;

// The supported-controllers card's content: the four families, the detected one highlighted, and the
// Xbox driver note. Main thread only.
class SupportedControllersView : public QWidget {
    Q_OBJECT

public:
    explicit SupportedControllersView(GameControllerManager& manager, QWidget* parent = nullptr);

private:
    GameControllerManager& m_manager;
};
