// The key picker over the real window on a real X server: what the screen shows through its margin, that
// it moves and resizes with the window, and that the window stays modal while it is up (clicks and keys
// reach no panel under it; Escape, [X] and a key close it).
#include "model/LocalizationManager.h"
#include "store/MappingStore.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerCloseButton.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/MappingRow.h"
#include "ui/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cmath>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

class WindowSheetTest : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
        window->resize(1100, 800);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        processEventsFor(100ms);
    }

    KeyPickerSheet& sheet() { return *content().findChild<KeyPickerSheet*>(); }

    KeyPickerView* openPicker(GamepadButton button) {
        model.setSelectedGamepadButton(button);
        EXPECT_TRUE(waitUntil([this] { return sheet().view() && sheet().view()->isVisible(); }));
        processEventsFor(100ms);
        return sheet().view();
    }

    // What the X server shows of the window, once the last drawing has reached it: two pictures in a row
    // that are the same.
    QImage onScreen() {
        const auto grab = [this] {
            return window->screen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QImage last = grab();
        EXPECT_TRUE(waitUntil([&] {
            processEventsFor(50ms);
            QImage now = grab();
            std::swap(now, last);
            return now == last;
        }));
        return last;
    }

    // `widget`'s rectangle in the window.
    QRect inWindow(const QWidget& widget, const QRect& rect) {
        return QRect(widget.mapTo(window.get(), rect.topLeft()), rect.size());
    }

    // A click through the window system at `point` of the window: it lands on whatever is on top there.
    void clickAt(QPoint point) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        processEventsFor(50ms);
    }
    void keyClick(Qt::Key key) {
        QTest::keyClick(window->windowHandle(), key);
        processEventsFor(50ms);
    }
};

// `under` darkened by black at `opacity` `layers` times, channel by channel, within one step of rounding.
bool isTinted(QRgb over, QRgb under, int layers) {
    const double keep = std::pow(1.0 - 0.1, layers);
    const auto near = [&](int a, int b) {
        return std::abs(a - static_cast<int>(std::lround(b * keep))) <= 2;
    };
    return near(qRed(over), qRed(under)) && near(qGreen(over), qGreen(under)) &&
           near(qBlue(over), qBlue(under));
}

TEST_F(WindowSheetTest, TheMarginIsATintThroughWhichTheWindowShows) {
    auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));
    // The picker takes the focus and the pointer, and the control that had either would lose its focus
    // frame or hover shade: none has them.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    QCursor::setPos(window->screen()->geometry().bottomRight());
    ASSERT_FALSE(window->geometry().contains(QCursor::pos()));
    processEventsFor(100ms);
    const QImage before = onScreen();
    KeyPickerView* picker = openPicker(GamepadButton::buttonY);
    ASSERT_NE(picker, nullptr);
    const QImage after = onScreen();
    ASSERT_EQ(after.size(), before.size());

    const QRect sheetArea = inWindow(*picker, picker->rect());
    const QRect card = inWindow(*picker, picker->cardRect());
    const QRect shadow = card.translated(KeyPickerView::kShadowOffset, KeyPickerView::kShadowOffset);
    EXPECT_EQ(sheetArea, QRect(260, 0, 580, 680));
    EXPECT_EQ(card, QRect(300, 40, 500, 600));

    int margin = 0, tinted = 0, shadowed = 0, shadowedRight = 0, untouched = 0, changedOutside = 0;
    QSet<QRgb> seenThrough;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QPoint p(x, y);
            const QRgb over = after.pixel(p);
            const QRgb under = before.pixel(p);
            if (!sheetArea.contains(p)) {
                ++untouched;
                changedOutside += over != under ? 1 : 0;
            } else if (card.contains(p)) {
                continue;
            } else if (shadow.contains(p)) {
                ++shadowed;
                shadowedRight += isTinted(over, under, 2) ? 1 : 0;
            } else {
                ++margin;
                tinted += isTinted(over, under, 1) ? 1 : 0;
                seenThrough.insert(over);
            }
        }
    }
    EXPECT_EQ(margin, 580 * 680 - (512 * 612 - 2 * 12 * 12)) << "the card and its shadow left out";
    EXPECT_EQ(tinted, margin) << "every pixel of the margin is the window's own, darkened by 10 %";
    EXPECT_EQ(shadowedRight, shadowed) << "the card's shadow darkens the tinted window again by 10 %";
    EXPECT_EQ(changedOutside, 0) << "the window around the sheet is drawn as before, of " << untouched;
    EXPECT_GT(seenThrough.size(), 20) << "the header, cards and rows show through, not one grey";
    EXPECT_FALSE(seenThrough.contains(qRgb(0xC9, 0xC9, 0xC9)) && seenThrough.size() == 1);
    // The header's black border, under the margin left of the card, stays black; its white body dims.
    EXPECT_EQ(after.pixel(280, 41), qRgb(0, 0, 0));
    EXPECT_TRUE(isTinted(after.pixel(280, 50), qRgb(255, 255, 255), 1));
}

TEST_F(WindowSheetTest, TheSheetMovesAndResizesWithTheWindow) {
    KeyPickerView* picker = openPicker(GamepadButton::buttonB);
    ASSERT_NE(picker, nullptr);
    const auto headerBarOnScreen = [&] {
        const auto* header = picker->findChild<QWidget*>("keyPickerHeader");
        const QRect bar = inWindow(*header, header->rect());
        return QRect(window->mapToGlobal(bar.topLeft()), bar.size());
    };
    struct Step {
        QPoint position;
        QSize size;
    };
    for (const Step& step :
         {Step{{137, 91}, {1100, 800}}, Step{{20, 40}, {1400, 900}}, Step{{0, 0}, {1000, 800}}}) {
        window->move(step.position);
        window->resize(step.size);
        ASSERT_TRUE(waitUntil([&] { return window->pos() == step.position && window->size() == step.size; }))
            << step.position.x() << "," << step.position.y();
        EXPECT_TRUE(waitUntil([&] { return sheet().geometry() == content().rect(); }))
            << "the layer covers the whole window";
        EXPECT_EQ(inWindow(*picker, picker->rect()).topLeft(), QPoint((step.size.width() - 580) / 2, 0));
        // On the screen itself: the picker's black header bar is where the window now has it.
        const QRect bar = headerBarOnScreen();
        EXPECT_TRUE(waitUntil([&] {
            const QImage screen =
                window->screen()->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height()).toImage();
            return screen.pixel(2, 2) == qRgb(0, 0, 0) &&
                   screen.pixel(bar.width() - 3, bar.height() - 3) == qRgb(0, 0, 0);
        })) << "no black bar on the screen at "
            << bar.x() << "," << bar.y();
    }
}

TEST_F(WindowSheetTest, WhileTheSheetIsUpNoClickOrKeyReachesThePanels) {
    auto* checkbox = find<QCheckBox>("mappingCheckbox");
    checkbox->setFocus();
    ASSERT_TRUE(waitUntil([&] { return checkbox->hasFocus(); }));
    const QPoint checkboxCentre = checkbox->mapTo(window.get(), checkbox->rect().center());
    // Row B, where the margin right of the card lies over it.
    auto* rowB = find<MappingRow>("mappingRow.buttonB");
    const QPoint rowBUnderMargin(820, rowB->mapTo(window.get(), rowB->rect().center()).y());
    QScrollBar* scroll = content().scrollArea()->verticalScrollBar();

    KeyPickerView* picker = openPicker(GamepadButton::buttonY);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isAncestorOf(QApplication::focusWidget())) << "the focus moves into the picker";

    clickAt(checkboxCentre);
    clickAt(rowBUnderMargin);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab,
                              Qt::Key_Backtab, Qt::Key_Backtab}) {
        keyClick(key);
        EXPECT_TRUE(picker->isAncestorOf(QApplication::focusWidget()))
            << "Tab took the focus out of the picker";
        // Keys the window's own scroll area would take.
        keyClick(Qt::Key_PageDown);
        keyClick(Qt::Key_End);
    }
    EXPECT_FALSE(model.isEnabled()) << "the mapping switch under the sheet was reached";
    EXPECT_EQ(model.selectedGamepadButton(), GamepadButton::buttonY) << "a row under the margin was reached";
    EXPECT_EQ(sheet().view(), picker);
    EXPECT_EQ(scroll->value(), 0) << "the window scrolled under the sheet";
    EXPECT_TRUE(picker->isAncestorOf(QApplication::focusWidget()));

    // Escape closes it; the focus comes back to the switch and the switch works again.
    keyClick(Qt::Key_Escape);
    EXPECT_EQ(model.selectedGamepadButton(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return sheet().view() == nullptr && sheet().isHidden(); }));
    EXPECT_TRUE(checkbox->hasFocus());
    clickAt(checkboxCentre);
    EXPECT_TRUE(model.isEnabled());
}

TEST_F(WindowSheetTest, ItsOwnControlsAnswerClicksThroughTheWindow) {
    const QList<ButtonMapping> before = store.mappings();
    KeyPickerView* picker = openPicker(GamepadButton::buttonX);
    ASSERT_NE(picker, nullptr);
    auto* close = picker->findChild<KeyPickerCloseButton*>();
    clickAt(close->mapTo(window.get(), close->rect().center()));
    EXPECT_EQ(model.selectedGamepadButton(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return sheet().view() == nullptr; }));
    EXPECT_EQ(store.mappings(), before) << "[X] changes nothing";

    // A click on a row opens the picker for it, a click on a key stores the key and closes it.
    auto* row = find<MappingRow>("mappingRow.buttonX");
    clickAt(row->mapTo(window.get(), row->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return sheet().view() && sheet().view()->isVisible(); }));
    auto* f9 = sheet().view()->findChild<KeyPickerCell*>("keyPickerCell.f9");
    ASSERT_NE(f9, nullptr);
    // F9 is in the last group, below the fold of the key area: scroll it into view first.
    sheet().view()->findChild<QScrollArea*>()->ensureWidgetVisible(f9);
    processEventsFor(50ms);
    clickAt(f9->mapTo(window.get(), f9->rect().center()));
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonX), KeyboardKey::f9);
    EXPECT_TRUE(waitUntil([&] { return sheet().view() == nullptr && sheet().isHidden(); }));
}

}  // namespace
