#include "ui/KeyPickerSheet.h"

#include "store/MappingStore.h"
#include "ui/ContentViewModel.h"
#include "ui/KeyPickerView.h"

#include <QWidget>

KeyPickerSheet::KeyPickerSheet(ContentViewModel& model, LocalizationManager& localization, QWidget* window)
    : QObject(window), m_model(model), m_localization(localization), m_window(window) {
    connect(&m_model, &ContentViewModel::selectedGamepadButtonChanged, this, &KeyPickerSheet::follow);
    follow();
}

KeyPickerView* KeyPickerSheet::view() const {
    return m_view;
}

void KeyPickerSheet::follow() {
    const std::optional<GamepadButton> selected = m_model.selectedGamepadButton();
    if (m_view && (!selected || m_view->gamepadButton() != *selected)) {
        close();
    }
    if (!selected || m_view) {
        return;
    }
    m_view = new KeyPickerView(
        *selected, m_model.mappingStore().getKeyboardKey(*selected),
        [this](KeyboardKey key) { m_model.selectKey(key); }, m_localization, m_window);
    m_view->setWindowModality(Qt::WindowModal);
    connect(m_view, &QDialog::rejected, this, [this] { m_model.setSelectedGamepadButton(std::nullopt); });
    // Like a sheet: centred on the window's width, near its top.
    const QRect frame(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    m_view->move(frame.center().x() - m_view->width() / 2, frame.top());
    m_view->open();
}

void KeyPickerSheet::close() {
    // The picker may be closing because one of its own cells was clicked: delete it later.
    m_view->disconnect(this);
    m_view->hide();
    m_view->deleteLater();
    m_view = nullptr;
}
