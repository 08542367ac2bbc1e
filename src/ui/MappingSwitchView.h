#pragma once

#include "ui/SwitchView.h"

class ContentViewModel;
class RetroButton;

// The mapping switch card's content: the ACTIVE_MAPPING checkbox, which switches mapping on and off
// through the window's one mapping switch (ContentViewModel::setEnabled), and, while mapping is on, the
// REFRESH_SYSTEM button that checks the input permission again. Main thread only.
class MappingSwitchView : public SwitchView {
    Q_OBJECT

public:
    MappingSwitchView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent = nullptr);

private:
    bool isOn() const override;
    void turn(bool on) override;
    void retranslateDetail(AppLanguage language) override;

    ContentViewModel& m_model;
    RetroButton* m_refreshButton;
};
