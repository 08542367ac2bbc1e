#pragma once

#include "model/KeyboardKey.h"
#include "ui/PanelTexts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// One group of the key picker: its title, its keys in display order and its column count (positive).
struct KeyPickerGroup {
    PanelText title;
    std::vector<KeyboardKey> keys;
    int columns;
};

// The six groups, every key exactly once. ACTION lists tab before delete.
const std::array<KeyPickerGroup, 6>& keyPickerGroups();

// The items (keys, or their cells) in rows of `columns` (positive), in order; only the last row can be
// shorter.
template <typename Item>
std::vector<std::vector<Item>> splitIntoRows(const std::vector<Item>& items, int columns) {
    std::vector<std::vector<Item>> rows;
    const std::size_t width = static_cast<std::size_t>(columns);
    for (std::size_t start = 0; start < items.size(); start += width) {
        const std::size_t end = std::min(start + width, items.size());
        rows.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(start),
                          items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return rows;
}
