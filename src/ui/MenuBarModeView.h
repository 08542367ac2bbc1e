#pragma once

#include "ui/SwitchView.h"

class ContentViewModel;

// The menu-bar mode card's content: the MENU_BAR_MODE checkbox and, while the mode is on, the note that
// the program is in the status area. The mode may stay off when clicked (no status area): the checkbox
// then shows it off again. Main thread only.
class MenuBarModeView : public SwitchView {
    Q_OBJECT

public:
    MenuBarModeView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent = nullptr);

private:
    bool isOn() const override;
    void turn(bool on) override;

    ContentViewModel& m_model;
};
