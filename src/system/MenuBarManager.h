#pragma once

#include "interfaces/StatusItemService.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class MenuBarActionHandler;

// Menu-bar mode: the program's item in the desktop's status area with its menu (mapping state, toggle,
// show window, quit), and the window's presence in the task bar. Where the desktop has no status area the
// mode is not entered: the user would have no way back to a window that is out of the task bar. Main
// thread only.
class MenuBarManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMenuBarMode READ isMenuBarMode NOTIFY isMenuBarModeChanged)

public:
    // `service` and `handler` must outlive the manager.
    MenuBarManager(StatusItemService& service, MenuBarActionHandler& handler, QObject* parent = nullptr);
    ~MenuBarManager() override;

    // Creates the status item if there is none and gives it a freshly built menu for mapping on
    // (`isEnabled`) or off; the three actions replace the handler's. Without a status area: one
    // diagnostic line and no item.
    void setupMenuBar(bool isEnabled, std::function<void()> toggleAction,
                      std::function<void()> showWindowAction, std::function<void()> quitAction);
    // Takes the window out of the task bar and enters menu-bar mode; without a status area: one
    // diagnostic line, and the window and the mode stay as they are. Where no window can leave the task
    // bar (Wayland) the mode is entered with its entry kept, and one line says so.
    void hideFromDock();
    // Puts the window back in the task bar and leaves menu-bar mode.
    void showInDock();
    // Removes the status item, if there is one.
    void removeMenuBar();

    bool isMenuBarMode() const;
    bool hasStatusItem() const;
    // Can the window be put away into the status area: menu-bar mode with its item there, on a desktop
    // whose status area shows it? Otherwise a hidden window could not be reached again.
    bool canHideToStatusArea() const;

    // The window whose task-bar entry hideFromDock() / showInDock() remove and restore (it stays open).
    void setWindow(QWidget* window);

signals:
    void isMenuBarModeChanged(bool on);

private:
    void setMenuBarMode(bool on);
    void setShowsInTaskbar(bool shows);

    StatusItemService& m_service;
    MenuBarActionHandler& m_handler;
    std::unique_ptr<StatusItem> m_statusItem;
    bool m_isMenuBarMode = false;
    QPointer<QWidget> m_window;
};
