#pragma once

#include <QFocusFrame>
#include <QMargins>

// How the window shows where the keyboard is and what the pointer is over, the same on every control: a
// frame of 2 in the accent colour inside the control while it has the keyboard focus, and its body a
// shade darker (black at 8 %) while the pointer is over it. Drawn by a child laid over the control, above
// the control's own children and outside its layout, so neither changes any geometry. On a button, Return
// and Enter press it as Space does (a menu button opens its menu). A QFocusFrame, so that assistive
// technology leaves it out of the control's children, but drawn and placed by itself. Main thread only.
class FocusFrame : public QFocusFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 2;
    static constexpr double kHoverOpacity = 0.08;

    enum class Hover { shown, leftToTheStyle };

    // Lays the frame over `control`'s rectangle less `inset` (a shadow that is not part of the body).
    static FocusFrame* attach(QWidget* control, Hover hover = Hover::shown, QMargins inset = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusFrame(QWidget* control, Hover hover, QMargins inset);
    void follow();

    QWidget* m_control;
    Hover m_hover;
    QMargins m_inset;
};
