#include "support/ObjectGraphFixture.h"

#include "ui/AppTheme.h"
#include "ui/ElidedLabel.h"
#include "ui/FramedBox.h"
#include "ui/MappingListView.h"
#include "ui/MappingRow.h"
#include "ui/ThemedLabel.h"

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <cstdlib>

namespace {

// The list's children in layout order: rows and dividers.
std::vector<QWidget*> listItems(const MappingListView& view) {
    auto* list = view.findChild<QWidget*>(QStringLiteral("mappingList"));
    std::vector<QWidget*> items;
    for (int i = 0; i < list->layout()->count(); ++i) {
        items.push_back(list->layout()->itemAt(i)->widget());
    }
    return items;
}

std::vector<MappingRow*> highlightedRows(const MappingListView& view) {
    std::vector<MappingRow*> rows;
    for (const GamepadButton button : kAllGamepadButtons) {
        if (view.row(button)->isHighlighted()) {
            rows.push_back(view.row(button));
        }
    }
    return rows;
}

// Whether any pixel of `area` of `picture` is `color` (opaque, as drawn), give or take rounding.
bool drawsColor(const QImage& picture, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) <= 3 && std::abs(pixel.green() - color.green()) <= 3 &&
                std::abs(pixel.blue() - color.blue()) <= 3) {
                return true;
            }
        }
    }
    return false;
}

// `color` at its opacity over white.
QColor overWhite(const QColor& color) {
    const auto blend = [&](int channel) {
        return qRound(channel * color.alphaF() + 255 * (1 - color.alphaF()));
    };
    return QColor(blend(color.red()), blend(color.green()), blend(color.blue()));
}

class MappingListTest : public ObjectGraphFixture {
protected:
    MappingListTest() {
        view.resize(800, 900);
        view.show();
    }

    MappingListView view{model, localization};
};

TEST_F(MappingListTest, ShowsSixteenRowsInButtonOrderWithFifteenDividers) {
    const std::vector<QWidget*> items = listItems(view);
    ASSERT_EQ(items.size(), 31u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 2 == 1) {
            EXPECT_EQ(items[i]->objectName(), "mappingDivider");
            EXPECT_EQ(items[i]->height(), 1);
            continue;
        }
        const GamepadButton button = kAllGamepadButtons[i / 2];
        EXPECT_EQ(items[i]->objectName(), "mappingRow." + rawValue(button));
        EXPECT_EQ(items[i]->height(), 44);
    }
    auto* list = view.findChild<FramedBox*>(QStringLiteral("mappingList"));
    EXPECT_EQ(list->borderWidth(), 2);
    EXPECT_EQ(list->height(), 16 * 44 + 15 + 2 * 2);
}

TEST_F(MappingListTest, RowTextsFollowTheStoreAndTheLanguage) {
    store.updateMapping(GamepadButton::leftTrigger, KeyboardKey::f5);
    store.removeMapping(GamepadButton::buttonA);
    for (const AppLanguage language : kAllAppLanguages) {
        SCOPED_TRACE(rawValue(language).toStdString());
        localization.setCurrentLanguage(language);
        auto* title = view.findChild<ThemedLabel*>(QStringLiteral("mappingListTitle"));
        EXPECT_EQ(title->text(), localized(language, "MACRO_CONFIGURATION", "宏配置"));
        for (const GamepadButton button : kAllGamepadButtons) {
            const MappingRow* row = view.row(button);
            EXPECT_EQ(row->nameLabel()->text(), displayName(button, language));
            const std::optional<KeyboardKey> key = store.getKeyboardKey(button);
            if (key) {
                EXPECT_EQ(row->keyLabel()->text(), displayName(*key, language));
                EXPECT_EQ(row->keyLabel()->color(), AppTheme::secondaryAccent());
            } else {
                EXPECT_EQ(row->keyLabel()->text(), "---");
                EXPECT_EQ(row->keyLabel()->color(), AppTheme::withOpacity(AppTheme::secondaryText(), 0.5));
            }
        }
        EXPECT_EQ(view.row(GamepadButton::leftTrigger)->keyLabel()->text(),
                  displayName(KeyboardKey::f5, language));
        EXPECT_EQ(view.row(GamepadButton::buttonA)->keyLabel()->text(), "---");
    }
    // As drawn: a mapped key in blue, "---" faded, on the white key cell.
    const QColor faded = overWhite(AppTheme::withOpacity(AppTheme::secondaryText(), 0.5));
    for (const auto& [button, color] : {std::pair{GamepadButton::leftTrigger, AppTheme::secondaryAccent()},
                                        std::pair{GamepadButton::buttonA, faded}}) {
        MappingRow* row = view.row(button);
        const QImage picture = row->grab().toImage();
        const QRect key = row->keyLabel()->geometry().translated(row->keyCell()->pos());
        EXPECT_TRUE(drawsColor(picture, key, color)) << rawValue(button).toStdString();
        EXPECT_FALSE(drawsColor(picture, key, Qt::black)) << rawValue(button).toStdString();
    }
}

TEST_F(MappingListTest, ChordsMouseButtonsAndHoldsAreNamedInEachLanguage) {
    store.updateMapping(
        GamepadButton::buttonB,
        MappingAction{KeyboardKey::c, KeyModifiers().with(KeyModifier::shift).with(KeyModifier::ctrl),
                      MappingBehavior::tap});
    store.updateMapping(GamepadButton::buttonX,
                        MappingAction{KeyboardKey::returnKey, {}, MappingBehavior::hold});
    store.updateMapping(
        GamepadButton::buttonY,
        MappingAction{MouseButton::left, KeyModifiers().with(KeyModifier::alt), MappingBehavior::hold});
    const struct {
        GamepadButton button;
        AppLanguage language;
        const char* label;
        bool held;
    } cases[] = {
        {GamepadButton::buttonA, AppLanguage::english, "SPACE", false},
        {GamepadButton::buttonB, AppLanguage::english, "CTRL+SHIFT+C", false},
        {GamepadButton::buttonB, AppLanguage::chinese, "CTRL+SHIFT+C", false},
        {GamepadButton::buttonX, AppLanguage::english, "ENTER", true},
        {GamepadButton::buttonX, AppLanguage::chinese, "回车", true},
        {GamepadButton::buttonY, AppLanguage::english, "ALT+MOUSE_LEFT", true},
        {GamepadButton::buttonY, AppLanguage::chinese, "ALT+鼠标左键", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        localization.setCurrentLanguage(c.language);
        const MappingRow* row = view.row(c.button);
        EXPECT_EQ(row->keyLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(row->holdTag()->isVisible(), c.held);
        EXPECT_EQ(row->holdTag()->text(), localized(c.language, "HOLD", "按住"));
    }
}

// At the window's smallest the list is about 560 wide: a long held chord is cut short on screen, whole in
// the tooltip and the accessible name, and its HOLD tag keeps the name cell's gap of 8 to the label and to
// the chevron.
TEST_F(MappingListTest, ALongLabelIsWholeInItsTooltipAndItsTagKeepsItsGaps) {
    const KeyModifiers all = KeyModifiers()
                                 .with(KeyModifier::ctrl)
                                 .with(KeyModifier::shift)
                                 .with(KeyModifier::alt)
                                 .with(KeyModifier::super);
    store.updateMapping(GamepadButton::buttonB, MappingAction{KeyboardKey::f12, all, MappingBehavior::hold});
    view.resize(560, 900);
    QTest::qWait(50);
    const MappingRow* row = view.row(GamepadButton::buttonB);
    const QString label = QStringLiteral("CTRL+SHIFT+ALT+SUPER+F12");
    auto* key = static_cast<const ElidedLabel*>(row->keyLabel());
    ASSERT_EQ(key->text(), label);
    EXPECT_NE(key->displayedText(), label) << "cut short at this width";
    EXPECT_EQ(row->toolTip(), label);
    EXPECT_TRUE(row->accessibleName().contains(label)) << row->accessibleName().toStdString();

    const QWidget* tag = row->holdTag();
    ASSERT_TRUE(tag->isVisible());
    const QLabel* chevron = nullptr;
    for (const QLabel* child : row->keyCell()->findChildren<QLabel*>()) {
        chevron = !child->pixmap().isNull() ? child : chevron;
    }
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(tag->geometry().left() - key->geometry().right() - 1, 8);
    EXPECT_GE(chevron->geometry().left() - tag->geometry().right() - 1, 8);
    // Without the hold the row has no tooltip to add beyond a short label, and an unmapped one none.
    store.removeMapping(GamepadButton::buttonB);
    EXPECT_TRUE(row->toolTip().isEmpty());
}

TEST_F(MappingListTest, TheLastPressedButtonsRowAloneIsHighlighted) {
    EXPECT_TRUE(highlightedRows(view).empty());
    auto pad = connectController("Xbox Wireless Controller", "Xbox One");
    for (const GamepadButton button :
         {GamepadButton::buttonB, GamepadButton::options, GamepadButton::dpadUp}) {
        ASSERT_TRUE(pressButton(*pad, button));
        const std::vector<MappingRow*> rows = highlightedRows(view);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front()->button(), button);
        EXPECT_EQ(rows.front()->marker()->fill(), AppTheme::accent());
        EXPECT_EQ(rows.front()->keyCell()->fill(), AppTheme::withOpacity(AppTheme::accent(), 0.1));
        const MappingRow* other = view.row(GamepadButton::buttonX);
        EXPECT_EQ(other->marker()->fill(), AppTheme::secondaryText());
        EXPECT_EQ(other->keyCell()->fill(), AppTheme::cardBackground());
    }
}

TEST_F(MappingListTest, TheOfflineTagFollowsTheMappingSwitch) {
    const auto tag = [this] { return view.findChild<ThemedLabel*>(QStringLiteral("offlineTag")); };
    ASSERT_NE(tag(), nullptr);
    EXPECT_EQ(tag()->text(), "[ OFFLINE ]");
    EXPECT_TRUE(tag()->isVisible());
    EXPECT_EQ(tag()->color(), AppTheme::accent());
    model.setEnabled(true);
    EXPECT_FALSE(tag()->isVisible());
    model.setEnabled(false);
    EXPECT_TRUE(tag()->isVisible());
    localization.setCurrentLanguage(AppLanguage::chinese);
    EXPECT_EQ(tag()->text(), "[ 离线 ]");
}

TEST_F(MappingListTest, AClickAnywhereOnARowSelectsThatRowsButton) {
    auto pad = connectController("Xbox Wireless Controller", "Xbox One");
    ASSERT_TRUE(pressButton(*pad, GamepadButton::buttonB));
    MappingRow* row = view.row(GamepadButton::buttonX);
    // On the name, on the key cell and on the closing space at the far right.
    for (const QPoint point :
         {QPoint(40, 22), row->keyCell()->geometry().center(), QPoint(row->width() - 3, 22)}) {
        model.setSelectedGamepadButton(std::nullopt);
        QTest::mouseClick(row, Qt::LeftButton, {}, point);
        EXPECT_EQ(model.selectedGamepadButton(), GamepadButton::buttonX);
    }
    QTest::mouseClick(view.row(GamepadButton::options), Qt::LeftButton);
    EXPECT_EQ(model.selectedGamepadButton(), GamepadButton::options);
    EXPECT_EQ(manager.lastButtonPressed(), GamepadButton::buttonB);
}

}  // namespace
