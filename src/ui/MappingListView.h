#pragma once

#include "model/GamepadButton.h"

#include <QWidget>

#include <array>

class ContentViewModel;
class LocalizationManager;
class MappingRow;
class ThemedLabel;

// The right column of the window: the MACRO_CONFIGURATION header (with the offline tag while mapping is
// off) over the framed list of the sixteen buttons and their keys. The row of the last button pressed is
// highlighted; a click on a row makes its button the one whose key is chosen. From the keyboard the list is
// one stop of the window's Tab cycle (the row last focused, the first at start): Up and Down move between
// the rows, Space or Return opens the row's key picker. Refreshes from the model, the controller manager,
// the mapping store and the interface language. Main thread only.
class MappingListView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeaderSpacing = 12;
    static constexpr int kListBorderWidth = 2;
    static constexpr int kDividerHeight = 1;

    MappingListView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent = nullptr);

    MappingRow* row(GamepadButton button) const { return m_rows[indexOf(button)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Makes `row` the list's one Tab stop.
    void makeTabStop(MappingRow* row);

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    ThemedLabel* m_title;
    ThemedLabel* m_offlineTag;
    std::array<MappingRow*, kGamepadButtonCount> m_rows{};
};
