#pragma once

#include "interfaces/StatusItemService.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

// A QSystemTrayIcon with its QMenu. The icon is a child of the application object. Main thread only.
class QtStatusItem final : public StatusItem {
public:
    // The icon `iconName` of the icon theme, else the one at `iconPath`.
    QtStatusItem(const QString& iconName, const QString& iconPath, const QString& toolTip);
    ~QtStatusItem() override;

    void setMenu(std::vector<StatusMenuEntry> entries) override;

private:
    // The item may be removed, and its menu replaced, from within one of its own menu's actions: the Qt
    // objects go once control is back in the event loop.
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    std::unique_ptr<QSystemTrayIcon, DeleteLater> m_icon;
    std::unique_ptr<QMenu, DeleteLater> m_menu;
};
