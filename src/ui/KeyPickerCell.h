#pragma once

#include "model/AppLanguage.h"
#include "model/KeyboardKey.h"

#include <QAbstractButton>

// One key of the key picker: the key's upper-cased name on a framed cell, filled blue when it is the key
// the button has now. Stretches across the width it is given. Main thread only.
class KeyPickerCell : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    static constexpr int kBorderWidth = 2;

    KeyPickerCell(KeyboardKey key, bool isCurrent, QWidget* parent = nullptr);

    KeyboardKey key() const { return m_key; }
    bool isCurrent() const { return m_isCurrent; }
    QColor fill() const;
    QColor textColor() const;

    void setLanguage(AppLanguage language);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeyboardKey m_key;
    bool m_isCurrent;
};
