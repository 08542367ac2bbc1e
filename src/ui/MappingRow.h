#pragma once

#include "model/AppLanguage.h"
#include "model/GamepadButton.h"
#include "model/MappingAction.h"

#include <QAbstractButton>

#include <optional>

class FramedBox;
class ThemedLabel;

// One row of the mapping list: marker square and button name, a rule, what the button sends (the key, a
// chord as "CTRL+C" or a mouse button; "---" when nothing) with a HOLD tag for a hold and a chevron, and a
// closing space. A label too long for the cell is cut short with an ellipsis. The whole row is one flat
// control, clicked or pressed from the keyboard (Space, Return), with the window's focus frame and hover
// shade. Main thread only.
class MappingRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 44;
    static constexpr int kNameWidth = 160;
    static constexpr int kNameLeadingMargin = 12;
    static constexpr int kRuleWidth = 2;
    static constexpr int kKeyMargin = 12;
    static constexpr int kMarkerSize = 8;

    explicit MappingRow(GamepadButton button, QWidget* parent = nullptr);

    GamepadButton button() const { return m_button; }
    bool isHighlighted() const { return m_highlighted; }

    void display(const std::optional<MappingAction>& action, bool highlighted, AppLanguage language);

    ThemedLabel* nameLabel() const { return m_name; }
    ThemedLabel* keyLabel() const { return m_key; }
    ThemedLabel* holdTag() const { return m_holdTag; }
    FramedBox* marker() const { return m_marker; }
    FramedBox* keyCell() const { return m_keyCell; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GamepadButton m_button;
    bool m_highlighted = false;
    FramedBox* m_marker;
    ThemedLabel* m_name;
    FramedBox* m_keyCell;
    ThemedLabel* m_key;
    ThemedLabel* m_holdTag;
};
