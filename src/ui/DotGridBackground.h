#pragma once

#include <QPixmap>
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_tile;  // one dot and the space up to the next, made at the first paint
};
