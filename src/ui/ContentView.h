#pragma once

#include "controller/GameControllerManager.h"
#include "ui/UrlOpener.h"

#include <QWidget>

#include <functional>
#include <memory>

class ContentViewModel;
class HotkeyManager;
class KeyPickerSheet;
class KeyValueStore;
class KeyboardSimulator;
class LocalizationManager;
class MappingStore;
class MenuBarManager;
class QScrollArea;

// The window's root: it creates and owns the controller manager and the mapping store for its whole
// life, holds the window's state (ContentViewModel), and lays out the panels over the dot-grid background:
// header, then the left column of seven cards beside the mapping list, all in a vertically scrolling
// column. It cannot be made smaller than 1000 × 800. Main thread only.
class ContentView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 1000;
    static constexpr int kMinimumHeight = 800;
    static constexpr int kIdealWidth = 1100;
    static constexpr int kMargin = 40;
    static constexpr int kSpacing = 32;
    static constexpr int kColumnSpacing = 24;
    static constexpr int kLeftColumnWidth = 320;

    struct Services {
        ControllerManagerServices controllerServices;
        KeyValueStore& settings;  // where the mapping store keeps the list
        KeyboardSimulator& keyboard;
        HotkeyManager& hotkeyManager;
        MenuBarManager& menuBarManager;
        LocalizationManager& localization;
        std::function<void()> quit;  // the status menu's Quit
        UrlOpener openUrl = desktopUrlOpener();
    };

    explicit ContentView(Services services, QWidget* parent = nullptr);
    ~ContentView() override;

    GameControllerManager& controllerManager() const { return *m_controllerManager; }
    MappingStore& mappingStore() const { return *m_mappingStore; }
    ContentViewModel& model() const { return *m_model; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildColumn(Services& services);
    QWidget* buildLeftColumn(Services& services, QWidget* parent);

    std::unique_ptr<GameControllerManager> m_controllerManager;
    std::unique_ptr<MappingStore> m_mappingStore;
    std::unique_ptr<ContentViewModel> m_model;
    KeyPickerSheet* m_keyPickerSheet = nullptr;  // a child of this view
    QScrollArea* m_scrollArea = nullptr;
};
