#pragma once

#include <QWidget>

class ContentViewModel;
class LocalizationManager;
class QCheckBox;
class ThemedLabel;

// The menu-bar mode card's content: the MENU_BAR_MODE checkbox and, while the mode is on, the note that
// the program is in the status area. Main thread only.
class MenuBarModeView : public QWidget {
    Q_OBJECT

public:
    MenuBarModeView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent = nullptr);

private:
    void refresh();

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    QCheckBox* m_checkbox;
    ThemedLabel* m_hint;
};
