#include "platform/qt/QtStatusItemMenu.h"

#include <QKeyEvent>

void QtStatusItemMenu::keyPressEvent(QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    for (QAction* action : actions()) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            // Closed first, as a click closes it; the action may then replace or remove the menu.
            hide();
            action->trigger();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}
