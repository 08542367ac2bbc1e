// The window from the keyboard alone, on a real X server with keys typed through XTest as a user's: Tab
// and Shift+Tab reach every control in reading order, the list moves with Up and Down and opens its key
// picker with Return or Space, the picker moves with the arrows and Tab and chooses with Return or Space;
// the control with the focus is drawn with a frame, the one under the pointer shaded, and neither moves
// anything.
#include "output/JoystickMouseController.h"
#include "store/MappingStore.h"
#include "support/KeyReleaseCounter.h"
#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/MappingRow.h"
#include "ui/WindowFixture.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <utility>
#include <vector>

#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

// Presses (true) or releases each key (X keysym) in turn through XTest, on the X server of DISPLAY.
void fakeKeys(const std::vector<std::pair<unsigned long, bool>>& keys);

class WindowKeyboardTest : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
        setLanguage(AppLanguage::english);
        window->resize(1100, 800);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        processEventsFor(100ms);
    }

    // Types the key (X keysym) through the X server, with Shift held if asked, and waits until the
    // window has had it.
    void type(unsigned long keysym, bool shift = false) {
        const int before = m_releases.count();
        if (shift) {
            fakeKeys({{XK_Shift_L, true}, {keysym, true}, {keysym, false}, {XK_Shift_L, false}});
        } else {
            fakeKeys({{keysym, true}, {keysym, false}});
        }
        ASSERT_TRUE(waitUntil([&] { return m_releases.count() > before; }, 5s)) << "key " << keysym;
        processEventsFor(20ms);
    }

    std::string focused() const {
        const QWidget* widget = QApplication::focusWidget();
        if (widget && widget->objectName().isEmpty() && widget->parentWidget()) {
            widget = widget->parentWidget();  // a slider: the setting it belongs to
        }
        return widget ? widget->objectName().toStdString() : "(none)";
    }

    KeyPickerView* picker() { return content().findChild<KeyPickerSheet*>()->view(); }

    // The place of every widget in the window, to see that nothing moved: one line per widget.
    std::string geometries() const {
        QStringList places;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible()) {
                continue;
            }
            const QPoint at = widget->mapTo(window.get(), QPoint(0, 0));
            places << QStringLiteral("%1 %2,%3 %4x%5")
                          .arg(widget->objectName())
                          .arg(at.x())
                          .arg(at.y())
                          .arg(widget->width())
                          .arg(widget->height());
        }
        return places.join('\n').toStdString();
    }

private:
    KeyReleaseCounter m_releases;
};

// Header, the cards top to bottom, then the list (one stop: the row last focused); with every control
// shown: mapping and stick control on, the permission missing (FIX).
const std::vector<std::string> kTabOrder = {
    "languageMenu",          // header
    "fixButton",             // PERMISSION
    "mappingCheckbox",       // ACTIVE_MAPPING
    "refreshButton",         //   REFRESH_SYSTEM
    "joystickToggle",        // JOYSTICK_CONTROL
    "stickSlider.MOUSE",     //   its three sliders
    "stickSlider.SCROLL",    //
    "stickSlider.DEADZONE",  //
    "menuBarCheckbox",       // MENU_BAR_MODE
    "startProbe",            // DEVICE_SPECS
    "downloadDriver",        // SUPPORTED_CONTROLLERS
    "mappingRow.buttonA",    // the list
};

TEST_F(WindowKeyboardTest, TabAndShiftTabGoThroughTheControlsInReadingOrder) {
    auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));
    setPermission(false);
    model.setEnabled(true);
    model.controllerManager().joystickMouseController().setEnabled(true);
    processEventsFor(200ms);
    find<QWidget>("languageMenu")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> forward{focused()};
    for (std::size_t i = 1; i < kTabOrder.size(); ++i) {
        type(XK_Tab);
        forward.push_back(focused());
    }
    EXPECT_EQ(forward, kTabOrder);
    type(XK_Tab);
    EXPECT_EQ(focused(), kTabOrder.front()) << "the cycle closes";
    std::vector<std::string> backward;
    for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
        type(XK_Tab, true);
        backward.insert(backward.begin(), focused());
    }
    EXPECT_EQ(backward, kTabOrder);
}

TEST_F(WindowKeyboardTest, TheListMovesWithUpAndDownAndStaysOneTabStop) {
    auto* rowA = find<MappingRow>("mappingRow.buttonA");
    rowA->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return rowA->hasFocus(); }));
    type(XK_Up);
    EXPECT_EQ(focused(), "mappingRow.buttonA") << "nothing above the first row";
    for (int i = 0; i < 15; ++i) {
        type(XK_Down);
    }
    EXPECT_EQ(focused(), "mappingRow.options");
    const QRect visible = content().scrollArea()->viewport()->rect();
    auto* options = find<MappingRow>("mappingRow.options");
    EXPECT_TRUE(visible.contains(
        QRect(options->mapTo(content().scrollArea()->viewport(), QPoint(0, 0)), options->size())))
        << "the window scrolls to the focused row";
    type(XK_Down);
    EXPECT_EQ(focused(), "mappingRow.options") << "nothing below the last";
    type(XK_Up);
    EXPECT_EQ(focused(), "mappingRow.menu");
    // Tab leaves the list and Shift+Tab comes back to the row it left.
    type(XK_Tab);
    EXPECT_EQ(focused(), kTabOrder.front());
    type(XK_Tab, true);
    EXPECT_EQ(focused(), "mappingRow.menu");
    type(XK_Tab, true);
    EXPECT_EQ(focused(), "downloadDriver");
}

TEST_F(WindowKeyboardTest, TheSheetOpensFromTheListAndMovesWithArrowsAndTab) {
    auto* rowB = find<MappingRow>("mappingRow.buttonB");
    rowB->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return rowB->hasFocus(); }));
    type(XK_Return);
    ASSERT_TRUE(waitUntil([&] { return picker() && picker()->isVisible(); }));
    EXPECT_EQ(picker()->gamepadButton(), GamepadButton::buttonB);
    EXPECT_TRUE(waitUntil([&] { return focused() == "keyPickerCell.escape"; }))
        << "the focus starts on B's key: " << focused();

    // The arrows, across rows and groups; Tab and Shift+Tab between groups.
    const struct {
        unsigned long keysym;
        bool shift;
        const char* then;
    } steps[] = {
        {XK_Left, false, "keyPickerCell.returnKey"},
        {XK_Down, false, "keyPickerCell.delete"},
        {XK_Left, false, "keyPickerCell.tab"},
        {XK_Down, false, "keyPickerCell.upArrow"},  // into DPAD
        {XK_Up, false, "keyPickerCell.tab"},
        {XK_Right, false, "keyPickerCell.delete"},
        {XK_Right, false, "keyPickerCell.upArrow"},  // reading order goes on into DPAD
        {XK_Tab, false, "keyPickerCell.a"},          // ALPHA_1
        {XK_Tab, true, "keyPickerCell.upArrow"},     // back to DPAD
        {XK_Tab, true, "keyPickerCell.escape"},      // ACTION, at its marked key
        {XK_Tab, true, "keyPickerModifier.ctrl"},    // MODIFIER
        {XK_Tab, true, "keyPickerMode.tap"},         // MODE, at the mode chosen
        {XK_Tab, true, "keyPickerClose"},            // the [X], last of the cycle
        {XK_Tab, false, "keyPickerMode.tap"},
        {XK_Up, false, "keyPickerClose"},
    };
    for (const auto& step : steps) {
        type(step.keysym, step.shift);
        EXPECT_EQ(focused(), step.then) << "after keysym " << step.keysym;
    }
    // Space chooses a mode and the focus stays; Escape closes and changes nothing.
    type(XK_Down);
    ASSERT_EQ(focused(), "keyPickerMode.hold") << "the nearest cell below [X]";
    type(XK_space);
    EXPECT_EQ(model.pickerBehavior(), MappingBehavior::hold);
    EXPECT_EQ(focused(), "keyPickerMode.hold");
    type(XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonB), KeyboardKey::escape);
    EXPECT_EQ(focused(), "mappingRow.buttonB") << "the focus comes back to the row";

    // Space opens it again; F5 is far down: Tab to FUNCTION, scrolled into view, and Return chooses it.
    type(XK_space);
    ASSERT_TRUE(waitUntil([&] { return picker() && focused() == "keyPickerCell.escape"; }));
    for (int i = 0; i < 5; ++i) {
        type(XK_Tab);
    }
    for (int i = 0; i < 4; ++i) {
        type(XK_Right);
    }
    ASSERT_EQ(focused(), "keyPickerCell.f5");
    auto* area = picker()->findChild<QScrollArea*>();
    auto* f5 = picker()->findChild<KeyPickerCell*>("keyPickerCell.f5");
    EXPECT_TRUE(waitUntil([&] {
        return area->viewport()->rect().contains(
            QRect(f5->mapTo(area->viewport(), QPoint(0, 0)), f5->size()));
    })) << "the focused key is scrolled into view";
    type(XK_Return);
    EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(store.action(GamepadButton::buttonB),
              (MappingAction{KeyboardKey::f5, {}, MappingBehavior::tap}));
    EXPECT_EQ(focused(), "mappingRow.buttonB");
}

// A change of mode or modifier alone is applied with Return on the marked key, where the focus starts.
TEST_F(WindowKeyboardTest, ReturnOnTheMarkedKeyAppliesAModeAndModifierChange) {
    model.setSelectedGamepadButton(GamepadButton::buttonX);
    ASSERT_TRUE(waitUntil([&] { return picker() && focused() == "keyPickerCell.returnKey"; })) << focused();
    type(XK_Tab, true);  // MODIFIER
    type(XK_Right);
    ASSERT_EQ(focused(), "keyPickerModifier.shift");
    type(XK_space);
    type(XK_Tab, true);  // MODE
    type(XK_Right);
    ASSERT_EQ(focused(), "keyPickerMode.hold");
    type(XK_Return);
    type(XK_Tab);
    type(XK_Tab);  // ACTION, at the marked key
    ASSERT_EQ(focused(), "keyPickerCell.returnKey");
    type(XK_Return);
    EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(store.action(GamepadButton::buttonX),
              (MappingAction{KeyboardKey::returnKey, KeyModifiers().with(KeyModifier::shift),
                             MappingBehavior::hold}));
}

// The marked key is in view when the picker opens, wherever it lies in the groups.
TEST_F(WindowKeyboardTest, TheMarkedKeyIsScrolledIntoViewWhenThePickerOpens) {
    store.updateMapping(GamepadButton::buttonX, KeyboardKey::f12);
    model.setSelectedGamepadButton(GamepadButton::buttonX);
    ASSERT_TRUE(waitUntil([&] { return picker() && picker()->isVisible(); }));
    auto* area = picker()->findChild<QScrollArea*>();
    auto* f12 = picker()->findChild<KeyPickerCell*>("keyPickerCell.f12");
    EXPECT_TRUE(waitUntil([&] {
        return area->viewport()->rect().contains(
            QRect(f12->mapTo(area->viewport(), QPoint(0, 0)), f12->size()));
    }));
    EXPECT_EQ(focused(), "keyPickerCell.f12");
}

// Focus and hover on the buttons and a row: the control's pixels change, no widget moves.
TEST_F(WindowKeyboardTest, FocusAndHoverAreDrawnAndMoveNothing) {
    auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));  // START_PROBE works
    model.setEnabled(true);                                                           // REFRESH_SYSTEM shows
    processEventsFor(200ms);
    const auto controls = [&]() -> QList<QWidget*> {
        return {find<QWidget>("refreshButton"), find<QWidget>("mappingRow.buttonY"),
                find<QWidget>("startProbe"), find<QWidget>("languageMenu")};
    };
    for (QWidget* control : controls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        QCursor::setPos(window->screen()->geometry().bottomRight());
        window->setFocus();
        processEventsFor(100ms);
        const std::string placesBefore = geometries();
        const QImage plain = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return control->hasFocus(); }));
        processEventsFor(50ms);
        const QImage withFocus = control->grab().toImage();
        EXPECT_NE(withFocus, plain) << "focus is drawn";
        // The frame: accent pixels along the control's body edge.
        EXPECT_EQ(withFocus.pixelColor(withFocus.width() / 2, 0), AppTheme::accent());
        EXPECT_EQ(geometries(), placesBefore) << "focus moved a widget";

        window->setFocus();
        QCursor::setPos(control->mapToGlobal(control->rect().center() - QPoint(2, 2)));
        EXPECT_TRUE(waitUntil([&] { return control->underMouse(); }));
        processEventsFor(50ms);
        const QImage hovered = control->grab().toImage();
        EXPECT_NE(hovered, plain) << "hover is drawn";
        EXPECT_EQ(geometries(), placesBefore) << "hover moved a widget";
    }
}

// The picker's cells too, with the window's own keys: focus is drawn on the focused cell only.
TEST_F(WindowKeyboardTest, TheFocusedCellIsDrawnWithTheFrame) {
    model.setSelectedGamepadButton(GamepadButton::buttonA);
    ASSERT_TRUE(waitUntil([&] { return picker() && focused() == "keyPickerCell.space"; }));
    auto* space = picker()->findChild<KeyPickerCell*>("keyPickerCell.space");
    auto* enter = picker()->findChild<KeyPickerCell*>("keyPickerCell.returnKey");
    processEventsFor(50ms);
    const std::string placesBefore = geometries();
    const QImage focusedSpace = space->grab().toImage();
    const QImage plainEnter = enter->grab().toImage();
    type(XK_Right);
    ASSERT_EQ(focused(), "keyPickerCell.returnKey");
    processEventsFor(50ms);
    EXPECT_NE(enter->grab().toImage(), plainEnter);
    EXPECT_NE(space->grab().toImage(), focusedSpace);
    EXPECT_EQ(enter->grab().toImage().pixelColor(enter->width() / 2, 0), AppTheme::accent());
    EXPECT_EQ(geometries(), placesBefore);
}

}  // namespace

namespace {

// Pictures of the focus for a person to look at, beside the window's others: a focused row, and the picker
// opened from it with the focus on its marked key, in each language.
TEST_F(WindowKeyboardTest, PicturesOfTheFocusInEachLanguage) {
    const QDir directory(QStringLiteral(ZANDREL_SCREENSHOT_DIR));
    ASSERT_TRUE(directory.mkpath(QStringLiteral(".")));
    QCursor::setPos(window->screen()->geometry().bottomRight());
    for (const AppLanguage language : kAllAppLanguages) {
        setLanguage(language);
        const QString suffix = language == AppLanguage::chinese ? QStringLiteral("zh") : QStringLiteral("en");
        auto* rowB = find<MappingRow>("mappingRow.buttonB");
        rowB->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return rowB->hasFocus(); }));
        processEventsFor(100ms);
        EXPECT_TRUE(window->grab().save(directory.filePath("focus-row-" + suffix + ".png")));
        type(XK_Return);
        ASSERT_TRUE(waitUntil([&] { return picker() && focused() == "keyPickerCell.escape"; }));
        type(XK_Down);
        processEventsFor(100ms);
        EXPECT_TRUE(window->grab().save(directory.filePath("focus-picker-" + suffix + ".png")));
        type(XK_Escape);
        ASSERT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    }
}

}  // namespace

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

void fakeKeys(const std::vector<std::pair<unsigned long, bool>>& keys) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    for (const auto& [keysym, down] : keys) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
}

}  // namespace
