#pragma once

#include "ui/FramedBox.h"

// The card frame around a panel: an inner margin of 16, a white fill, a border of 3 inside the edge and a
// blur-less shadow offset (4, 4) in the given colour at 12 % of its opacity. The widget's geometry
// includes the shadow: the card's body is bodyRect(), kShadowOffset short of the right and bottom edges.
class RetroCard : public FramedBox {
    Q_OBJECT

public:
    static constexpr int kMargin = 16;
    static constexpr int kBorderWidth = 3;
    static constexpr int kShadowOffset = 4;
    static constexpr double kShadowOpacity = 0.12;

    // Takes `content` as its child.
    RetroCard(QWidget* content, const QColor& shadowColor, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The colour the card was given; the shadow is painted at 12 % of its opacity (shadowColor()).
    QColor requestedShadowColor() const { return m_requestedShadowColor; }

private:
    QWidget* m_content;
    QColor m_requestedShadowColor;
};
