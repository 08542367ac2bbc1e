#pragma once

#include "ui/KeyPickerView.h"

#include <QObject>
#include <QPointer>

class ContentViewModel;
class LocalizationManager;
class QWidget;

// Presents the key picker over `window` exactly while the model's selectedGamepadButton holds a button:
// window-modal, with the button's current key marked and the model's selectKey as its selection. When the
// picker is dismissed ([X], Escape, closed) the selection is cleared and nothing else changes. Owned by
// `window`. Main thread only.
class KeyPickerSheet : public QObject {
    Q_OBJECT

public:
    KeyPickerSheet(ContentViewModel& model, LocalizationManager& localization, QWidget* window);

    // The picker on screen, or null.
    KeyPickerView* view() const;

private:
    void follow();
    void close();

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    QWidget* m_window;
    QPointer<KeyPickerView> m_view;
};
