#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QObject>

// Counts the key releases (Shift's left out, auto-repeats too) that reach the application's widgets, so a
// test can wait until a key it typed through the X server has arrived. Main thread.
class KeyReleaseCounter : public QObject {
public:
    KeyReleaseCounter() { qApp->installEventFilter(this); }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The receiver first: events posted from other threads to non-widgets (the main-thread mailbox) are
        // then never touched here, whose hand-over through Qt's queue ThreadSanitizer cannot see.
        if (watched->isWidgetType() && event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!key->isAutoRepeat() && key->key() != Qt::Key_Shift) {
                ++m_count;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};
