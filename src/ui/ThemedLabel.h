#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label of the window: plain text only (never rich text, whatever the text holds), in a given font and
// colour. A text label is as tall in English as in Chinese (Fonts::lineHeight), so a language switch never
// moves what lies below it.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    ThemedLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The height of one line of text, margins included.
    int oneLineHeight() const;

private:
    QSize atLeastOneLine(QSize size) const;

    QColor m_color;
};
