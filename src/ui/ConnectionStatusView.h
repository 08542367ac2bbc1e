#pragma once

#include <QWidget>

class ElidedLabel;
class GameControllerManager;
class LocalizationManager;
class ThemedLabel;

// The connection card's content: whether a controller is connected, its name (plain text, one line,
// truncated) and the last button pressed. Refreshes from the manager's and the language's signals. Main
// thread only.
class ConnectionStatusView : public QWidget {
    Q_OBJECT

public:
    ConnectionStatusView(GameControllerManager& manager, LocalizationManager& localization,
                         QWidget* parent = nullptr);

private:
    void refresh();

    GameControllerManager& m_manager;
    LocalizationManager& m_localization;
    ThemedLabel* m_title;
    ThemedLabel* m_tag;
    ThemedLabel* m_connector;
    ElidedLabel* m_name;
    ThemedLabel* m_inputLine;
};
