#pragma once

#include <QObject>

class ContentViewModel;
class QWidget;

// Presents the key picker modally over `window` while the model's selectedGamepadButton holds a button.
// Main thread only.
class KeyPickerSheet : public QObject {
    Q_OBJECT

public:
    KeyPickerSheet(ContentViewModel& model, QWidget* window);

private:
    ContentViewModel& m_model;
    QWidget* m_window;
};
