#pragma once

#include "ui/AccessibleCover.h"
#include "ui/KeyPickerView.h"

#include <QPointer>
#include <QWidget>

class ContentViewModel;
class LocalizationManager;

// The layer that presents the key picker over `window`, exactly while the model's selectedGamepadButton
// holds a button: the picker (the button's current key marked, the model's selectKey as its selection)
// centred at the window's top, on a layer that covers the whole window and follows its size. While it
// is shown the window is modal: every click and wheel turn lands on the layer, the keyboard focus stays
// in the picker (it comes back where it was afterwards), the window's content under the layer is neither
// showing nor focusable to assistive technology (it is drawn as ever), and Escape, [X] or closing the
// picker clears the selection and changes nothing else. A child widget rather than a window of its own: it
// moves with the window wherever the window system puts it (Wayland lets no program place a window), and the
// picker's margin is a real tint over the window on any screen, composited or not. Owned by `window`.
// Main thread only.
class KeyPickerSheet : public QWidget {
    Q_OBJECT

public:
    KeyPickerSheet(ContentViewModel& model, LocalizationManager& localization, QWidget* window);

    // The picker on screen, or null.
    KeyPickerView* view() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void follow();
    void present(GamepadButton button);
    void withdraw();
    void placeView();

    ContentViewModel& m_model;
    LocalizationManager& m_localization;
    QWidget* m_window;
    QPointer<KeyPickerView> m_view;
    QPointer<QWidget> m_focusBefore;  // where the keyboard focus was when the picker came
    AccessibleCover m_cover;          // the window's other widgets, while the picker is shown
};
