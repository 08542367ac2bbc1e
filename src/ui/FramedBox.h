#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

// A rectangle in the retro look: a fill, a border inside its edge and, optionally, a blur-less shadow
// offset right and down. The widget's geometry includes the shadow, so layouts keep room for it: the box
// itself is bodyRect().
class FramedBox : public QWidget {
    Q_OBJECT

public:
    FramedBox(const QColor& fill, int borderWidth, const QColor& shadowColor = Qt::transparent,
              int shadowOffset = 0, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    QColor shadowColor() const { return m_shadowColor; }
    int borderWidth() const { return m_borderWidth; }
    int shadowOffset() const { return m_shadowOffset; }

    QRect bodyRect() const;
    // Layout margins that put `margin` between the content and the box's edge on all four sides.
    QMargins marginsInside(int margin) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    int m_borderWidth;
    QColor m_shadowColor;
    int m_shadowOffset;
};
