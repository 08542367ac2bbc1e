#include "ui/FocusFrame.h"

#include "ui/AppTheme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

bool isReturn(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key->isAutoRepeat();
}

// Presses `control` for Return; false when it is not a button.
bool press(QWidget* control) {
    if (auto* tool = qobject_cast<QToolButton*>(control); tool && tool->menu()) {
        tool->showMenu();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isEnabled()) {
        button->click();
        return true;
    }
    return false;
}

}  // namespace

FocusFrame* FocusFrame::attach(QWidget* control, Hover hover, QMargins inset) {
    return new FocusFrame(control, hover, inset);
}

FocusFrame::FocusFrame(QWidget* control, Hover hover, QMargins inset)
    : QFocusFrame(control), m_control(control), m_hover(hover), m_inset(inset) {
    setObjectName(QStringLiteral("focusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Enter and leave events for the control, so the hover shade follows the pointer.
    control->setAttribute(Qt::WA_Hover);
    control->installEventFilter(this);
    follow();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control && isReturn(event) && press(m_control)) {
        return true;
    }
    if (watched == m_control) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::ChildAdded:
                follow();
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::HoverEnter:
            case QEvent::HoverLeave:
            case QEvent::EnabledChange:
                update();
                break;
            default:
                break;
        }
    }
    // Not QFocusFrame's: it follows a widget set with setWidget(), which this frame does not use.
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::follow() {
    setGeometry(m_control->rect().marginsRemoved(m_inset));
    raise();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_hover == Hover::shown && m_control->isEnabled() && m_control->underMouse()) {
        painter.fillRect(rect(), AppTheme::withOpacity(Qt::black, kHoverOpacity));
    }
    if (m_control->hasFocus()) {
        const QRect inner = rect().adjusted(kWidth, kWidth, -kWidth, -kWidth);
        const QColor accent = AppTheme::accent();
        painter.fillRect(QRect(rect().topLeft(), QSize(width(), kWidth)), accent);
        painter.fillRect(QRect(QPoint(rect().left(), inner.bottom() + 1), QSize(width(), kWidth)), accent);
        painter.fillRect(QRect(QPoint(rect().left(), inner.top()), QSize(kWidth, inner.height())), accent);
        painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QSize(kWidth, inner.height())),
                         accent);
    }
}
