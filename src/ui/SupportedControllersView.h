#pragma once

#include "controller/ControllerType.h"
#include "ui/UrlOpener.h"

#include <QWidget>

#include <array>

class GameControllerManager;
class LocalizationManager;
class ThemedLabel;
class RetroButton;

// The supported-controllers panel's content: SUPPORTED_CONTROLLERS, the four families with the detected
// one in the accent colour, and the note that Xbox controllers need the xpad driver with DOWNLOAD_DRIVER,
// which opens the driver's page. Main thread only.
class SupportedControllersView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 12;
    static constexpr int kRowSpacing = 6;
    // The Linux kernel's page on the xpad driver.
    static constexpr const char* kDriverPageUrl = "https://docs.kernel.org/input/devices/xpad.html";

    SupportedControllersView(GameControllerManager& manager, LocalizationManager& localization,
                             QWidget* parent = nullptr);

    // How the driver page is opened; the desktop's default handler unless replaced.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // The family rows: xbox, ps4, ps5, switchPro.
    ThemedLabel* familyName(ControllerType type) const;
    ThemedLabel* driverNote() const { return m_note; }
    RetroButton* downloadButton() const { return m_download; }

private:
    void refresh();

    GameControllerManager& m_manager;
    LocalizationManager& m_localization;
    UrlOpener m_openUrl;
    ThemedLabel* m_title;
    std::array<ThemedLabel*, 4> m_families{};
    ThemedLabel* m_note = nullptr;
    RetroButton* m_download = nullptr;
};
