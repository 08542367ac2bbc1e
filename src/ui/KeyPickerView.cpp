#include "ui/KeyPickerView.h"

KeyPickerView::KeyPickerView(GamepadButton button, std::optional<KeyboardKey> currentMapping,
                             std::function<void(KeyboardKey)> onSelect, QWidget* parent)
    : QDialog(parent), m_button(button), m_currentMapping(currentMapping), m_onSelect(std::move(onSelect)) {}
