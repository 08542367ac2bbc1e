#pragma once

#include <QMenu>

// The status item's menu. Its items' key equivalents work while it is open: Qt matches the shortcuts of a
// menu's actions only through a menu bar or parent menu, which a tray menu has not.
class QtStatusItemMenu final : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
