#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QWidget>

// The window's background: 2 px dots every 20 px, black at 5 %, anchored at the top-left corner. It lies
// under the scroll area, so it does not scroll with the content.
class DotGridBackground : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 20;
    static constexpr int kDotDiameter = 2;
    static constexpr double kDotOpacity = 0.05;

    explicit DotGridBackground(QWidget* parent = nullptr);

    // The top-left corners of the dots for an area of `size`: x = 0, 20, … < width, and for each x,
    // y = 0, 20, … < height. None for an empty area.
    static QList<QPoint> dotOrigins(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
