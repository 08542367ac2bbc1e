#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label of the window: plain text only (never rich text, whatever the text holds), in a given font and
// colour.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    ThemedLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

private:
    QColor m_color;
};
