#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// One entry of a status item's menu: a separator, or a titled item that runs `action` when chosen.
struct StatusMenuEntry {
    bool isSeparator = false;
    QString title;
    bool isEnabled = true;
    // A character typed with the platform's menu modifier (Command on macOS, Ctrl elsewhere) while the
    // menu is open; empty for none.
    QString keyEquivalent;
    std::function<void()> action;
};

// The program's icon in the desktop's status area (system tray, menu bar). Destroying it removes it.
// Main thread only.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    // Replaces the whole menu.
    virtual void setMenu(std::vector<StatusMenuEntry> entries) = 0;
};

// The desktop's status area and the window's presence in the task bar (the Dock on macOS). Backends:
// Qt (QSystemTrayIcon, shown on StatusNotifierItem hosts and XEmbed trays). Main thread only.
class StatusItemService {
public:
    virtual ~StatusItemService() = default;

    // Does the desktop have a status area that shows items now?
    virtual bool isAvailable() const = 0;
    // A new, shown item with `toolTip` and the icon `iconName` of the desktop's icon theme, or the one at
    // `iconPath` (a Qt resource path) where the theme has none; none when the platform gives no item.
    virtual std::unique_ptr<StatusItem> createStatusItem(const QString& iconName, const QString& iconPath,
                                                         const QString& toolTip) = 0;
    // Shows `window` in the task bar (true) or keeps it out (false); the window stays open either way.
    virtual void setShowsInTaskbar(QWidget& window, bool shows) = 0;
    // Can a window ask to leave the task bar here? Not on Wayland, which has no such request: there
    // setShowsInTaskbar(…, false) changes nothing.
    virtual bool canLeaveTaskbar() const { return true; }
};
