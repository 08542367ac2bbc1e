#pragma once

#include "ui/ThemedLabel.h"

// A one-line plain-text label that truncates its text with an ellipsis when it is wider than the label.
// text() keeps the whole text.
class ElidedLabel : public ThemedLabel {
    Q_OBJECT

public:
    using ThemedLabel::ThemedLabel;

    // One line high whatever the text holds (a line break in a device's name must not grow the card).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is drawn at the current width.
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
