#include "support/ObjectGraphFixture.h"

#include "ui/AppTheme.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerCloseButton.h"
#include "ui/KeyPickerGroups.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/ThemedLabel.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

using testing_support::waitUntil;

// The cells of each row of each group, as laid out.
std::vector<std::vector<std::vector<KeyPickerCell*>>> layoutOf(const KeyPickerView& view) {
    std::vector<std::vector<std::vector<KeyPickerCell*>>> groups;
    for (const KeyPickerGroup& group : keyPickerGroups()) {
        auto* section = view.findChild<QWidget*>("keyPickerGroup." + QString::fromUtf8(group.title.english));
        std::vector<std::vector<KeyPickerCell*>> rows;
        for (QWidget* row : section->findChildren<QWidget*>("keyPickerRow", Qt::FindDirectChildrenOnly)) {
            const QList<KeyPickerCell*> cells = row->findChildren<KeyPickerCell*>();
            rows.emplace_back(cells.begin(), cells.end());
        }
        groups.push_back(rows);
    }
    return groups;
}

TEST(KeyPickerGroups, EveryKeyOnceInRowsOfTheGroupsColumns) {
    std::vector<int> seen(kKeyboardKeyCount, 0);
    for (const KeyPickerGroup& group : keyPickerGroups()) {
        for (const KeyboardKey key : group.keys) {
            ++seen[indexOf(key)];
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(kKeyboardKeyCount));

    struct Case {
        int keys;
        int columns;
        std::vector<std::size_t> rows;
    };
    for (const Case& c : std::vector<Case>{
             {5, 3, {3, 2}}, {4, 4, {4}}, {13, 5, {5, 5, 3}}, {12, 6, {6, 6}}, {1, 5, {1}}, {0, 3, {}}}) {
        const std::vector<KeyboardKey> keys(kAllKeyboardKeys.begin(), kAllKeyboardKeys.begin() + c.keys);
        std::vector<std::size_t> lengths;
        std::vector<KeyboardKey> joined;
        for (const auto& row : splitIntoRows(keys, c.columns)) {
            lengths.push_back(row.size());
            joined.insert(joined.end(), row.begin(), row.end());
        }
        EXPECT_EQ(lengths, c.rows) << c.keys << " keys in " << c.columns << " columns";
        EXPECT_EQ(joined, keys);
    }
}

class KeyPickerTest : public ObjectGraphFixture {};

TEST_F(KeyPickerTest, LaysOutSixGroupsAndMarksTabAsTheFirstCellOfActionsSecondRow) {
    KeyPickerView view(
        GamepadButton::buttonY, KeyboardKey::tab, [](KeyboardKey) {}, localization);
    view.show();
    EXPECT_EQ(view.size(), QSize(580, 680));

    const auto groups = layoutOf(view);
    std::vector<std::vector<std::size_t>> lengths;
    for (const auto& rows : groups) {
        lengths.emplace_back();
        for (const auto& row : rows) {
            lengths.back().push_back(row.size());
        }
    }
    const std::vector<std::vector<std::size_t>> expected = {{3, 2},    {4},    {5, 5, 3},
                                                            {5, 5, 3}, {5, 5}, {6, 6}};
    EXPECT_EQ(lengths, expected);

    const std::vector<KeyboardKey> action = {KeyboardKey::space, KeyboardKey::returnKey, KeyboardKey::escape,
                                             KeyboardKey::tab, KeyboardKey::deleteKey};
    std::vector<KeyboardKey> shown;
    for (const auto& row : groups[0]) {
        for (const KeyPickerCell* cell : row) {
            shown.push_back(*cell->key());
        }
    }
    EXPECT_EQ(shown, action);

    std::vector<KeyPickerCell*> marked;
    for (KeyPickerCell* cell : view.cells()) {
        if (cell->isCurrent()) {
            marked.push_back(cell);
        }
    }
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked.front(), groups[0][1][0]);
    EXPECT_EQ(marked.front()->fill(), AppTheme::secondaryAccent());
    EXPECT_EQ(marked.front()->textColor(), QColor(Qt::white));
    EXPECT_EQ(groups[0][0][0]->fill(), AppTheme::cardBackground());
    EXPECT_EQ(groups[0][0][0]->textColor(), AppTheme::text());

    // Full rows share their width; a short row ends in free space.
    for (const auto& rows : groups) {
        const auto& full = rows.front();
        for (const KeyPickerCell* cell : full) {
            EXPECT_NEAR(cell->width(), full.front()->width(), 1);
            EXPECT_EQ(cell->height(), 32);
        }
        const auto& last = rows.back();
        if (last.size() < full.size()) {
            EXPECT_LT(last.back()->geometry().right(),
                      full.back()->geometry().right() - full.back()->width());
            EXPECT_NEAR(last.front()->width(), full.front()->width(), 1);
        }
    }
}

TEST_F(KeyPickerTest, AButtonWithoutMappingMarksNoCellAndClickingTheMarkedKeyStillSelectsIt) {
    std::vector<KeyboardKey> chosen;
    KeyPickerView unmapped(
        GamepadButton::buttonA, std::nullopt, [&](KeyboardKey key) { chosen.push_back(key); }, localization);
    EXPECT_TRUE(std::none_of(unmapped.cells().begin(), unmapped.cells().end(),
                             [](const KeyPickerCell* cell) { return cell->isCurrent(); }));

    KeyPickerView view(
        GamepadButton::buttonA, KeyboardKey::f7, [&](KeyboardKey key) { chosen.push_back(key); },
        localization);
    view.show();
    auto* f7 = view.findChild<KeyPickerCell*>("keyPickerCell.f7");
    ASSERT_TRUE(f7->isCurrent());
    QTest::mouseClick(f7, Qt::LeftButton);
    QTest::mouseClick(view.findChild<KeyPickerCell*>("keyPickerCell.q"), Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<KeyboardKey>{KeyboardKey::f7, KeyboardKey::q}));
    // The picker leaves closing to its caller.
    EXPECT_TRUE(view.isVisible());
}

TEST_F(KeyPickerTest, TitlesAndKeyNamesFollowTheLanguage) {
    KeyPickerView view(
        GamepadButton::leftShoulder, std::nullopt, [](KeyboardKey) {}, localization);
    EXPECT_EQ(view.titleText(), "SELECT_KEY::" + englishName(GamepadButton::leftShoulder).toUpper());
    EXPECT_EQ(view.findChild<KeyPickerCell*>("keyPickerCell.space")->text(),
              englishName(KeyboardKey::space).toUpper());
    auto* close = view.findChild<KeyPickerCloseButton*>();
    EXPECT_EQ(close->text(), "[X]");

    localization.setCurrentLanguage(AppLanguage::chinese);
    EXPECT_EQ(view.titleText(), "选择按键::" + chineseName(GamepadButton::leftShoulder));
    for (const KeyPickerCell* cell : view.cells()) {
        EXPECT_EQ(cell->text(), chineseName(*cell->key()).toUpper());
    }
    auto* action = view.findChild<QWidget*>("keyPickerGroup.ACTION")->findChild<ThemedLabel*>();
    EXPECT_EQ(action->text(), "> 动作");
    EXPECT_EQ(close->text(), "[X]");
}

TEST_F(KeyPickerTest, TheModeModifierAndMouseRowsInEachLanguage) {
    KeyPickerView view(
        GamepadButton::buttonA, KeyPickerView::Target(MouseButton::right), [](KeyboardKey) {}, localization);
    const auto text = [&](const char* name) {
        return view.findChild<KeyPickerCell*>(QString::fromLatin1(name))->text();
    };
    const auto title = [&](const char* section) {
        return view.findChild<QWidget*>(QString::fromLatin1(section))->findChild<ThemedLabel*>()->text();
    };
    const struct {
        AppLanguage language;
        QStringList cells;
        QStringList titles;
    } cases[] = {
        {AppLanguage::english,
         {"TAP", "HOLD", "CTRL", "SHIFT", "ALT", "SUPER", "MOUSE LEFT", "MOUSE RIGHT", "MOUSE MIDDLE"},
         {"> MODE", "> MODIFIER", "> MOUSE"}},
        {AppLanguage::chinese,
         {"点按", "按住", "CTRL", "SHIFT", "ALT", "SUPER", "鼠标左键", "鼠标右键", "鼠标中键"},
         {"> 模式", "> 修饰键", "> 鼠标"}},
    };
    for (const auto& c : cases) {
        localization.setCurrentLanguage(c.language);
        const QStringList cells = {text("keyPickerMode.tap"),         text("keyPickerMode.hold"),
                                   text("keyPickerModifier.ctrl"),    text("keyPickerModifier.shift"),
                                   text("keyPickerModifier.alt"),     text("keyPickerModifier.super"),
                                   text("keyPickerCell.mouse-left"),  text("keyPickerCell.mouse-right"),
                                   text("keyPickerCell.mouse-middle")};
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(QStringList({title("keyPickerGroup.MODE"), title("keyPickerGroup.MODIFIER"),
                               title("keyPickerGroup.MOUSE")}),
                  c.titles);
    }
    // The button's mouse target is marked as in force (blue), no key; showOptions checks the mode and
    // modifiers chosen now, drawn dark: a colour of their own.
    EXPECT_TRUE(view.findChild<KeyPickerCell*>("keyPickerCell.mouse-right")->isCurrent());
    EXPECT_TRUE(std::none_of(view.cells().begin(), view.cells().end(),
                             [](const KeyPickerCell* cell) { return cell->isCurrent(); }));
    view.showOptions(MappingBehavior::hold, KeyModifiers().with(KeyModifier::alt));
    std::vector<QString> inForce;
    std::vector<QString> chosen;
    for (const KeyPickerCell* cell : view.otherCells()) {
        if (cell->isCurrent()) {
            inForce.push_back(cell->objectName());
            EXPECT_EQ(cell->fill(), AppTheme::secondaryAccent());
        }
        if (cell->isChecked()) {
            chosen.push_back(cell->objectName());
            EXPECT_EQ(cell->fill(), AppTheme::text());
        }
    }
    EXPECT_EQ(inForce, std::vector<QString>{"keyPickerCell.mouse-right"});
    EXPECT_EQ(chosen, (std::vector<QString>{"keyPickerMode.hold", "keyPickerModifier.alt"}));
    // A click reports itself and leaves the checked state to showOptions.
    auto* tap = view.findChild<KeyPickerCell*>("keyPickerMode.tap");
    QSignalSpy behaviors(&view, &KeyPickerView::behaviorChosen);
    tap->click();
    EXPECT_EQ(behaviors.count(), 1);
    EXPECT_FALSE(tap->isChecked());
}

class KeyPickerSheetTest : public ObjectGraphFixture {
protected:
    KeyPickerSheetTest() {
        window.resize(1100, 800);
        window.show();
    }

    // The picker on screen, once it is.
    KeyPickerView* openPicker(GamepadButton button) {
        model.setSelectedGamepadButton(button);
        waitUntil([this] { return sheet.view() && sheet.view()->isVisible(); });
        return sheet.view();
    }

    QWidget window;
    KeyPickerSheet sheet{model, localization, &window};
};

TEST_F(KeyPickerSheetTest, ChoosingAKeyStoresItAndCloses) {
    EXPECT_TRUE(sheet.isHidden()) << "nothing covers the window while no button is selected";
    KeyPickerView* picker = openPicker(GamepadButton::rightShoulder);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->gamepadButton(), GamepadButton::rightShoulder);
    // A layer over the whole window, the picker a part of it: no window of its own.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.geometry(), window.rect());
    EXPECT_FALSE(picker->isWindow());
    EXPECT_EQ(picker->window(), &window);
    EXPECT_EQ(picker->geometry(), QRect((1100 - 580) / 2, 0, 580, 680)) << "centred at the window's top";
    EXPECT_EQ(picker->cardRect(), QRect(40, 40, 500, 600));
    QTest::mouseClick(picker->findChild<KeyPickerCell*>("keyPickerCell.num7"), Qt::LeftButton);
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::rightShoulder), KeyboardKey::num7);
    EXPECT_EQ(model.selectedGamepadButton(), std::nullopt);
    EXPECT_EQ(sheet.view(), nullptr);
    EXPECT_TRUE(sheet.isHidden());
}

// The mode and modifiers clicked are shown at once and go with the key clicked next, which still stores
// at once and closes the picker; a mouse button likewise.
TEST_F(KeyPickerSheetTest, ModeAndModifiersClickedGoWithTheKeyOrMouseButtonChosen) {
    KeyPickerView* picker = openPicker(GamepadButton::buttonB);
    ASSERT_NE(picker, nullptr);
    const auto cell = [&](const char* name) {
        return picker->findChild<KeyPickerCell*>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(cell("keyPickerMode.tap")->isChecked());
    QTest::mouseClick(cell("keyPickerMode.hold"), Qt::LeftButton);
    QTest::mouseClick(cell("keyPickerModifier.ctrl"), Qt::LeftButton);
    QTest::mouseClick(cell("keyPickerModifier.super"), Qt::LeftButton);
    QTest::mouseClick(cell("keyPickerModifier.super"), Qt::LeftButton);
    EXPECT_TRUE(cell("keyPickerMode.hold")->isChecked());
    EXPECT_FALSE(cell("keyPickerMode.tap")->isChecked());
    EXPECT_TRUE(cell("keyPickerModifier.ctrl")->isChecked());
    EXPECT_FALSE(cell("keyPickerModifier.super")->isChecked());
    EXPECT_EQ(picker->findChild<KeyPickerCell*>("keyPickerModifier.ctrl")->fill(), AppTheme::text())
        << "chosen now, not in force: dark, not blue";
    QTest::mouseClick(cell("keyPickerCell.c"), Qt::LeftButton);
    EXPECT_EQ(store.action(GamepadButton::buttonB),
              (MappingAction{KeyboardKey::c, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::hold}));
    EXPECT_EQ(sheet.view(), nullptr);

    picker = openPicker(GamepadButton::menu);
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->findChild<KeyPickerCell*>("keyPickerCell.mouse-middle"), Qt::LeftButton);
    EXPECT_EQ(store.action(GamepadButton::menu),
              (MappingAction{MouseButton::middle, {}, MappingBehavior::tap}));
    EXPECT_EQ(sheet.view(), nullptr);

    // Reopened, the picker shows the button's hold and modifier.
    picker = openPicker(GamepadButton::buttonB);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->findChild<KeyPickerCell*>("keyPickerMode.hold")->isChecked());
    EXPECT_TRUE(picker->findChild<KeyPickerCell*>("keyPickerModifier.ctrl")->isChecked());
    EXPECT_TRUE(picker->findChild<KeyPickerCell*>("keyPickerCell.c")->isCurrent());
}

TEST_F(KeyPickerSheetTest, TheCurrentKeyIsMarkedWhenThePickerOpens) {
    store.updateMapping(GamepadButton::menu, KeyboardKey::tab);
    KeyPickerView* picker = openPicker(GamepadButton::menu);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->findChild<KeyPickerCell*>("keyPickerCell.tab")->isCurrent());
}

TEST_F(KeyPickerSheetTest, CloseEscapeAndClosingThePickerSelectNothing) {
    const QList<ButtonMapping> before = store.mappings();
    const std::vector<std::function<void(KeyPickerView&)>> dismissals = {
        [](KeyPickerView& picker) {
            QTest::mouseClick(picker.findChild<KeyPickerCloseButton*>(), Qt::LeftButton);
        },
        [](KeyPickerView& picker) { QTest::keyClick(&picker, Qt::Key_Escape); },
        [](KeyPickerView& picker) { picker.close(); },
    };
    for (std::size_t i = 0; i < dismissals.size(); ++i) {
        SCOPED_TRACE(i);
        KeyPickerView* picker = openPicker(GamepadButton::buttonX);
        ASSERT_NE(picker, nullptr);
        dismissals[i](*picker);
        EXPECT_EQ(model.selectedGamepadButton(), std::nullopt);
        EXPECT_TRUE(waitUntil([this] { return sheet.view() == nullptr; }));
        EXPECT_TRUE(sheet.isHidden());
        EXPECT_EQ(store.mappings(), before);
    }
}

TEST_F(KeyPickerSheetTest, TheLayerFollowsTheWindowsSizeAndKeepsThePickerCentred) {
    KeyPickerView* picker = openPicker(GamepadButton::buttonA);
    ASSERT_NE(picker, nullptr);
    for (const QSize size : {QSize(1300, 900), QSize(1001, 800), QSize(1100, 800)}) {
        window.resize(size);
        EXPECT_TRUE(waitUntil([&] { return sheet.size() == size; })) << size.width() << "x" << size.height();
        EXPECT_EQ(sheet.pos(), QPoint(0, 0));
        EXPECT_EQ(picker->pos(), QPoint((size.width() - 580) / 2, 0));
    }
}

}  // namespace
