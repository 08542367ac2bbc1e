#pragma once

#include "model/AppLanguage.h"
#include "model/KeyboardKey.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

// One cell of the key picker: a key, a mouse button or an option, its upper-cased name on a framed cell.
// What is in force is blue: the key or mouse button the button has now (current). What is chosen for the
// next key is dark: a mode or modifier cell is checkable, checked (by its owner, setChecked(); a click only
// reports itself) while chosen. Stretches across the width it is given; focus and hover as FocusFrame
// draws them. Main thread only.
class KeyPickerCell : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    static constexpr int kBorderWidth = 2;

    using Label = std::function<QString(AppLanguage)>;

    // A key's cell, named "keyPickerCell.<raw value>".
    KeyPickerCell(KeyboardKey key, bool isCurrent, QWidget* parent = nullptr);
    // Any other cell: its object name, its text in each language, and what a screen reader says of it.
    KeyPickerCell(const QString& objectName, Label label, Label description, bool isCurrent,
                  QWidget* parent = nullptr);

    // The key of a key's cell.
    std::optional<KeyboardKey> key() const { return m_key; }
    bool isCurrent() const { return m_isCurrent; }
    void setCurrent(bool isCurrent);
    QColor fill() const;
    QColor textColor() const;

    void setLanguage(AppLanguage language);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    void describe();

    std::optional<KeyboardKey> m_key;
    Label m_label;
    Label m_description;
    bool m_isCurrent;
    AppLanguage m_language = AppLanguage::english;
};
