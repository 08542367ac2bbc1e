#pragma once

#include "model/KeyboardKey.h"
#include "ui/PanelTexts.h"

#include <array>
#include <vector>

// One group of the key picker: its title, its keys in display order and its column count (positive).
struct KeyPickerGroup {
    PanelText title;
    std::vector<KeyboardKey> keys;
    int columns;
};

// The six groups, every key exactly once. ACTION lists tab before delete.
const std::array<KeyPickerGroup, 6>& keyPickerGroups();

// The keys in rows of `columns` (positive), in order; only the last row can be shorter.
std::vector<std::vector<KeyboardKey>> splitIntoRows(const std::vector<KeyboardKey>& keys, int columns);
