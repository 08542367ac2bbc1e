#pragma once

#include <QWidget>

class GameControllerManager;
class LocalizationManager;
class ThemedLabel;
class RetroButton;

// The device panel's content: DEVICE_SPECS, the attached profile's TYPE and whether it is extended (EXT),
// and START_PROBE, shown while it is, which starts the real-time probe. Main thread only.
class GamepadDetailsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 12;
    static constexpr int kDetailSpacing = 4;

    GamepadDetailsView(GameControllerManager& manager, LocalizationManager& localization,
                       QWidget* parent = nullptr);

    ThemedLabel* typeLine() const { return m_type; }
    ThemedLabel* extLine() const { return m_ext; }
    RetroButton* probeButton() const { return m_probe; }

private:
    void refresh();

    GameControllerManager& m_manager;
    LocalizationManager& m_localization;
    ThemedLabel* m_title;
    ThemedLabel* m_type;
    ThemedLabel* m_ext;
    RetroButton* m_probe;
};
