#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class KeyPickerCell;
class KeyPickerCloseButton;
class LocalizationManager;
class QScrollArea;
class ThemedLabel;

// The key picker: a 500 x 600 card in a margin of 40 tinted black at 10 % (the window shows through it),
// with a header bar naming the button and the [X] control, and every key in six groups, the button's
// current key marked. Clicking a key calls `onSelect` with it and leaves closing to the caller; [X],
// Escape or closing the picker emits dismissed() without calling it. Shown over the window by
// KeyPickerSheet. Main thread only.
class KeyPickerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCardWidth = 500;
    static constexpr int kCardHeight = 600;
    static constexpr int kCardBorder = 4;
    static constexpr int kShadowOffset = 12;
    static constexpr double kShadowOpacity = 0.1;
    static constexpr int kOuterMargin = 40;
    static constexpr double kOuterOpacity = 0.1;

    KeyPickerView(GamepadButton button, std::optional<KeyboardKey> currentMapping,
                  std::function<void(KeyboardKey)> onSelect, LocalizationManager& localization,
                  QWidget* parent = nullptr);

    GamepadButton gamepadButton() const { return m_button; }
    QString titleText() const;
    const std::vector<KeyPickerCell*>& cells() const { return m_cells; }
    // Where the card lies in the picker, its shadow not included.
    QRect cardRect() const;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeKeyArea();
    QWidget* makeGroup(std::size_t index, QWidget* parent);
    void retranslate();

    GamepadButton m_button;
    std::optional<KeyboardKey> m_currentMapping;
    std::function<void(KeyboardKey)> m_onSelect;
    LocalizationManager& m_localization;
    ThemedLabel* m_title = nullptr;
    KeyPickerCloseButton* m_close = nullptr;
    QScrollArea* m_keyArea = nullptr;
    std::vector<ThemedLabel*> m_groupTitles;
    std::vector<KeyPickerCell*> m_cells;
};
