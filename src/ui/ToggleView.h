#pragma once

#include <QWidget>

class ContentViewModel;
class LocalizationManager;
class QCheckBox;
class RetroButton;

// The mapping switch card's content: the ACTIVE_MAPPING checkbox and, while mapping is on, the
// REFRESH_SYSTEM button that checks the input permission again. Main thread only.
class ToggleView : public QWidget {
    Q_OBJECT

public:
    ToggleView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent = nullptr);

private:
    void refresh();

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    QCheckBox* m_checkbox;
    RetroButton* m_refreshButton;
};
