#include "ui/KeyPickerSheet.h"

#include "store/MappingStore.h"
#include "ui/ContentViewModel.h"
#include "ui/KeyPickerView.h"

#include <QMouseEvent>
#include <QWheelEvent>

KeyPickerSheet::KeyPickerSheet(ContentViewModel& model, LocalizationManager& localization, QWidget* window)
    : QWidget(window), m_model(model), m_localization(localization), m_window(window) {
    setObjectName(QStringLiteral("keyPickerSheet"));
    // The panels' own pointers (a hand over the rows) must not show through the layer.
    setCursor(Qt::ArrowCursor);
    setGeometry(m_window->rect());
    m_window->installEventFilter(this);
    hide();
    connect(&m_model, &ContentViewModel::selectedGamepadButtonChanged, this, &KeyPickerSheet::follow);
    follow();
}

KeyPickerView* KeyPickerSheet::view() const {
    return m_view;
}

void KeyPickerSheet::follow() {
    const std::optional<GamepadButton> selected = m_model.selectedGamepadButton();
    if (m_view && (!selected || m_view->gamepadButton() != *selected)) {
        withdraw();
    }
    if (selected && !m_view) {
        present(*selected);
    }
}

void KeyPickerSheet::present(GamepadButton button) {
    m_focusBefore = window()->focusWidget();
    std::optional<KeyPickerView::Target> current;
    if (const std::optional<MappingAction> action = m_model.mappingStore().action(button)) {
        current = action->target;
    }
    m_view = new KeyPickerView(
        button, current, [this](KeyboardKey key) { m_model.selectKey(key); }, m_localization, this);
    m_view->showOptions(m_model.pickerBehavior(), m_model.pickerModifiers());
    connect(m_view, &KeyPickerView::dismissed, this,
            [this] { m_model.setSelectedGamepadButton(std::nullopt); });
    connect(m_view, &KeyPickerView::mouseButtonChosen, this,
            [this](MouseButton mouseButton) { m_model.selectMouseButton(mouseButton); });
    connect(m_view, &KeyPickerView::behaviorChosen, &m_model, &ContentViewModel::setPickerBehavior);
    connect(m_view, &KeyPickerView::modifierToggled, &m_model, &ContentViewModel::togglePickerModifier);
    connect(&m_model, &ContentViewModel::pickerOptionsChanged, m_view,
            [this] { m_view->showOptions(m_model.pickerBehavior(), m_model.pickerModifiers()); });
    QList<QWidget*> covered;
    for (QWidget* sibling : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this) {
            covered.append(sibling);
        }
    }
    m_cover.cover(covered);
    placeView();
    m_view->show();
    raise();
    show();
    m_view->setFocus(Qt::OtherFocusReason);
}

void KeyPickerSheet::withdraw() {
    m_view->disconnect(this);
    m_view->disconnect(&m_model);
    m_model.disconnect(m_view);
    m_cover.uncover();
    // The focus goes back before the picker goes, or hiding it would pass the focus on to some panel.
    if (m_focusBefore) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    m_focusBefore = nullptr;
    // The picker may be closing because one of its own cells was clicked: delete it later.
    m_view->hide();
    m_view->deleteLater();
    m_view = nullptr;
    hide();
}

bool KeyPickerSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void KeyPickerSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeView();
}

void KeyPickerSheet::placeView() {
    // Like a sheet: centred on the window's width, at its top.
    if (m_view) {
        m_view->move((width() - m_view->width()) / 2, 0);
    }
}

// Nothing under the layer is reached while the picker is shown.
void KeyPickerSheet::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void KeyPickerSheet::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void KeyPickerSheet::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void KeyPickerSheet::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool KeyPickerSheet::focusNextPrevChild(bool next) {
    if (!m_view) {
        return QWidget::focusNextPrevChild(next);
    }
    // Tab and Backtab keep the focus where it is: in the picker, never on a panel under it.
    return true;
}
