#include "ui/KeyPickerGroups.h"

namespace {

// The keys from `first` to `last` inclusive, in declaration order.
std::vector<KeyboardKey> keyRange(KeyboardKey first, KeyboardKey last) {
    std::vector<KeyboardKey> keys;
    for (std::size_t i = indexOf(first); i <= indexOf(last); ++i) {
        keys.push_back(kAllKeyboardKeys[i]);
    }
    return keys;
}

}  // namespace

const std::array<KeyPickerGroup, 6>& keyPickerGroups() {
    using K = KeyboardKey;
    static const std::array<KeyPickerGroup, 6> groups = {{
        {PanelTexts::actionGroup, {K::space, K::returnKey, K::escape, K::tab, K::deleteKey}, 3},
        {PanelTexts::dpadGroup, keyRange(K::upArrow, K::rightArrow), 4},
        {PanelTexts::alpha1Group, keyRange(K::a, K::m), 5},
        {PanelTexts::alpha2Group, keyRange(K::n, K::z), 5},
        {PanelTexts::numericGroup, keyRange(K::num0, K::num9), 5},
        {PanelTexts::functionGroup, keyRange(K::f1, K::f12), 6},
    }};
    return groups;
}
