#include "ui/KeyPickerSheet.h"

#include <QWidget>

KeyPickerSheet::KeyPickerSheet(ContentViewModel& model, QWidget* window)
    : QObject(window), m_model(model), m_window(window) {}
