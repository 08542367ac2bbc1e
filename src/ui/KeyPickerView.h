#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"

#include <QDialog>

#include <functional>
#include <optional>

// The key picker: every key in six groups, the current one marked. Choosing a key calls `onSelect` and
// accepts the dialog; [X], Escape or closing it rejects without a selection. Main thread only.
class KeyPickerView : public QDialog {
    Q_OBJECT

public:
    KeyPickerView(GamepadButton button, std::optional<KeyboardKey> currentMapping,
                  std::function<void(KeyboardKey)> onSelect, QWidget* parent = nullptr);

private:
    GamepadButton m_button;
    std::optional<KeyboardKey> m_currentMapping;
    std::function<void(KeyboardKey)> m_onSelect;
};
