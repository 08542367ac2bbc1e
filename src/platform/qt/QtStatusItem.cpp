#include "platform/qt/QtStatusItem.h"

#include "platform/qt/QtStatusItemMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeySequence>

#include <utility>

namespace {

// A key equivalent is typed with the menu modifier: Ctrl, which Qt reads as Command on macOS.
QKeySequence shortcutFor(const QString& keyEquivalent) {
    return QKeySequence(QStringLiteral("Ctrl+") + keyEquivalent.toUpper());
}

}  // namespace

QtStatusItem::QtStatusItem(const QString& iconName, const QString& iconPath, const QString& toolTip)
    : m_icon(new QSystemTrayIcon(QIcon::fromTheme(iconName, QIcon(iconPath)), QCoreApplication::instance())) {
    m_icon->setToolTip(toolTip);
    // A click on the item opens its menu, as a status item's does; the context-menu click does so too.
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && m_menu) {
                             m_menu->popup(QCursor::pos());
                         }
                     });
    m_icon->show();
}

QtStatusItem::~QtStatusItem() {
    m_icon->hide();
}

void QtStatusItem::setMenu(std::vector<StatusMenuEntry> entries) {
    std::unique_ptr<QMenu, DeleteLater> menu(new QtStatusItemMenu);
    for (StatusMenuEntry& entry : entries) {
        if (entry.isSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        action->setEnabled(entry.isEnabled);
        if (!entry.keyEquivalent.isEmpty()) {
            action->setShortcut(shortcutFor(entry.keyEquivalent));
        }
        if (entry.action) {
            QObject::connect(action, &QAction::triggered, action, std::move(entry.action));
        }
    }
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu);
}
