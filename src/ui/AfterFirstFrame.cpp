#include "ui/AfterFirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace {

constexpr std::chrono::seconds kLongestWait{1};

// Watches the window for its first expose and then runs the work once, from a zero timer, so the
// expose's paint and flush finish first. Deletes itself when done; a child of the window, so it goes
// with it.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> then) : QObject(&window), m_then(std::move(then)) {
        if (QWindow* handle = window.windowHandle()) {
            handle->installEventFilter(this);
        }
        QTimer::singleShot(kLongestWait, this, [this] { finish(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return false;
    }

private:
    void finish() {
        if (!m_then) {
            return;
        }
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> m_then;
};

}  // namespace

void afterFirstFrame(QWidget& window, std::function<void()> then) {
    new FirstFrameWatch(window, std::move(then));
}
