#pragma once

#include "ui/ContentViewModel.h"
#include "ui/UrlOpener.h"

#include <QWidget>

class GameControllerManager;
class LocalizationManager;
class MappingStore;
class QScrollArea;
class UinputSetup;

// The window's root view: it lays out the panels over the dot-grid background (the header, then the left
// column of seven cards beside the mapping list, all in a vertically scrolling column) and presents the
// key picker. Every control is reached with Tab in reading order, and the column scrolls to the focused
// one. The window's state and reactions are the ContentViewModel it is given; the application
// owns that model, the controller manager and the mapping store, and they outlive the view. It cannot be
// made smaller than 1000 × 800. Main thread only.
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
        ContentViewModel& model;
        LocalizationManager& localization;
        UrlOpener openUrl = desktopUrlOpener();
        UinputSetup* inputSetup = nullptr;  // FIX's one-step set-up; none: FIX opens the help page
    };

    explicit ContentView(Services services, QWidget* parent = nullptr);

    GameControllerManager& controllerManager() const { return m_model.controllerManager(); }
    MappingStore& mappingStore() const { return m_model.mappingStore(); }
    ContentViewModel& model() const { return m_model; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void orderTabStops();
    QWidget* buildColumn(const Services& services);
    QWidget* buildLeftColumn(const Services& services, QWidget* parent);

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    QScrollArea* m_scrollArea = nullptr;  // a child of this view
};
