#pragma once

#include "ui/UrlOpener.h"

#include <QWidget>

class FramedBox;
class GameControllerManager;
class LocalizationManager;
class RetroButton;
class ThemedLabel;
class UinputSetup;

// The permission card's content: whether the program may post input, as the manager last determined it
// (GRANTED, DENIED, or LIMITED when only X11 (XWayland) windows receive it), and while access is not full,
// the FIX button: it runs the one-step uinput set-up when it is given one, and opens the page on granting
// input access when there is none or the set-up cannot be done. Main thread only.
class PermissionStatusView : public QWidget {
    Q_OBJECT

public:
    PermissionStatusView(GameControllerManager& manager, LocalizationManager& localization,
                         UrlOpener openUrl = desktopUrlOpener(), UinputSetup* inputSetup = nullptr,
                         QWidget* parent = nullptr);

private:
    void refresh();

    GameControllerManager& m_manager;
    LocalizationManager& m_localization;
    void openHelpPage();

    UrlOpener m_openUrl;
    ThemedLabel* m_title;
    FramedBox* m_square;
    ThemedLabel* m_state;
    RetroButton* m_fixButton;
};
