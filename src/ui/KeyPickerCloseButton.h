#pragma once

#include <QAbstractButton>

// The key picker's close control: the text "[X]" in the accent colour, with no button chrome. Main
// thread only.
class KeyPickerCloseButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit KeyPickerCloseButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
