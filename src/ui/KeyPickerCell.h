#pragma once

#include "model/AppLanguage.h"
#include "model/KeyboardKey.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

// One cell of the key picker: a key, a mouse button or an option, its upper-cased name on a framed cell,
// filled blue when it is current (the key the button has now, the chosen mode or modifier). Stretches across
// the width it is given. Main thread only.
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

private:
    void describe();

    std::optional<KeyboardKey> m_key;
    Label m_label;
    Label m_description;
    bool m_isCurrent;
    AppLanguage m_language = AppLanguage::english;
};
