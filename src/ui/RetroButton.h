#pragma once

#include <QColor>
#include <QPushButton>

// A push button in the retro style: `fill` behind the label, white text, an inner border of 2 and a
// blur-less shadow offset (2, 2), black at 10 %. Margins 16 left and right, 8 top and bottom. Focus and
// hover as FocusFrame draws them on the body.
class RetroButton : public QPushButton {
    Q_OBJECT

public:
    RetroButton(const QString& text, const QColor& fill, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QColor m_fill;
};
