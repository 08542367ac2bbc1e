#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class KeyPickerCell;
class KeyPickerCloseButton;
class LocalizationManager;
class QScrollArea;
class ThemedLabel;

// The key picker: a 500 x 600 card in a margin of 40 tinted black at 10 % (the window shows through it),
// with a header bar naming the button and the [X] control over the scrolled groups: MODE (TAP / HOLD),
// MODIFIER, every key in six groups and the three mouse buttons, the button's current key or mouse button
// marked. From the keyboard: the arrows move between the cells across the groups, Tab between the groups,
// Space or Return chooses, Escape closes; the focus starts on the marked cell, scrolled into view. Clicking a
// key calls `onSelect` with it, a mouse button emits mouseButtonChosen, and both leave closing to the caller;
// [X], Escape or closing the picker emits dismissed() without either. The mode and modifier cells only emit
// what was clicked: showOptions() marks what is chosen. Shown over the window by KeyPickerSheet. Main thread
// only.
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

    using Target = std::variant<KeyboardKey, MouseButton>;

    KeyPickerView(GamepadButton button, std::optional<Target> currentMapping,
                  std::function<void(KeyboardKey)> onSelect, LocalizationManager& localization,
                  QWidget* parent = nullptr);

    GamepadButton gamepadButton() const { return m_button; }
    QString titleText() const;
    // The key cells.
    const std::vector<KeyPickerCell*>& cells() const { return m_cells; }
    // The mode, modifier and mouse cells.
    const std::vector<KeyPickerCell*>& otherCells() const { return m_otherCells; }
    // Marks the chosen mode and modifiers.
    void showOptions(MappingBehavior behavior, KeyModifiers modifiers);
    // Where the card lies in the picker, its shadow not included.
    QRect cardRect() const;

signals:
    void dismissed();
    void mouseButtonChosen(MouseButton button);
    void behaviorChosen(MappingBehavior behavior);
    void modifierToggled(KeyModifier modifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeKeyArea();
    // One group, "keyPickerGroup.<name>": its "> " title over `cells` in rows of `columns`.
    QWidget* makeSection(const QString& name, ThemedLabel*& title, const std::vector<KeyPickerCell*>& cells,
                         int columns, QWidget* parent);
    QWidget* makeModeGroup(QWidget* parent);
    QWidget* makeModifierGroup(QWidget* parent);
    QWidget* makeMouseGroup(QWidget* parent);
    // Where the focus starts: the marked key or mouse button, else the first key.
    KeyPickerCell* startCell() const;
    std::vector<QWidget*> readingOrder() const;
    // The cell an arrow key moves the focus to from `from`; null at the edge.
    QWidget* neighbour(QWidget* from, int key) const;
    void retranslate();

    GamepadButton m_button;
    std::optional<Target> m_currentMapping;
    std::function<void(KeyboardKey)> m_onSelect;
    LocalizationManager& m_localization;
    ThemedLabel* m_title = nullptr;
    KeyPickerCloseButton* m_close = nullptr;
    QScrollArea* m_keyArea = nullptr;
    std::vector<ThemedLabel*> m_groupTitles;
    ThemedLabel* m_mouseTitle = nullptr;
    ThemedLabel* m_modeTitle = nullptr;
    ThemedLabel* m_modifierTitle = nullptr;
    std::vector<KeyPickerCell*> m_cells;
    std::vector<KeyPickerCell*> m_otherCells;
    std::vector<std::pair<KeyPickerCell*, MappingBehavior>> m_modeCells;
    std::vector<std::pair<KeyPickerCell*, KeyModifier>> m_modifierCells;
    // The groups in reading order, the [X] control last: what Tab moves between.
    std::vector<std::vector<QWidget*>> m_navigationGroups;
};
