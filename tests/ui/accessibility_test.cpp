// The window as a screen reader reads it, through Qt's accessibility interfaces (what the AT-SPI bridge
// serves on the accessibility bus): every control and picture has a name, in the interface language,
// and a description where its text is a code; the language menu's items are there and work; the stick
// sliders report their settings; while the key picker is open the window behind it is not showing.
#include "model/LocalizationManager.h"
#include "output/JoystickMouseController.h"
#include "ui/KeyPickerSheet.h"
#include "ui/KeyPickerView.h"
#include "ui/LanguageMenuButton.h"
#include "ui/StickSlider.h"
#include "ui/WindowFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QSlider>

#include <map>
#include <set>

using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const AppLanguage en = AppLanguage::english;
const AppLanguage zh = AppLanguage::chinese;

// What a screen reader is told about one object, with where it is in the tree.
struct Node {
    QAccessible::Role role;
    QString name;
    QString description;
    QString path;  // the class names from the window down, for messages
};

bool isControl(QAccessible::Role role) {
    static const std::set<QAccessible::Role> controls = {
        QAccessible::Button,         QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::RadioButton,    QAccessible::ComboBox,   QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown, QAccessible::Slider,     QAccessible::SpinBox,
        QAccessible::ScrollBar,      QAccessible::MenuItem,   QAccessible::EditableText,
        QAccessible::Dial,           QAccessible::PopupMenu,
    };
    return controls.count(role) > 0;
}

class AccessibilityTest : public WindowFixture {
protected:
    void SetUp() override {
        auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));
        press(*controller, GamepadButton::buttonB);
        setPermission(false);
        model.setEnabled(true);
        model.setMenuBarMode(true);
        manager.joystickMouseController().setEnabled(true);
        window->resize(1100, 800);
        window->show();
        processEventsFor(std::chrono::milliseconds(50));
    }

    QAccessibleInterface* accessible(const char* objectName) {
        QObject* object = window->findChild<QObject*>(QString::fromLatin1(objectName));
        EXPECT_NE(object, nullptr) << objectName;
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }

    // Every shown object under the window, by the object it describes. Pictures inside a button are the
    // button's decoration: the button's own name speaks for them.
    std::map<QObject*, Node> tree() {
        std::map<QObject*, Node> nodes;
        walk(QAccessible::queryAccessibleInterface(window.get()), QString(), false, nodes);
        return nodes;
    }

private:
    void walk(QAccessibleInterface* node, const QString& path, bool insideButton,
              std::map<QObject*, Node>& nodes) {
        if (!node || node->state().invisible) {
            return;
        }
        const QString here = path + QLatin1Char('/') +
                             (node->object() ? QString::fromLatin1(node->object()->metaObject()->className())
                                             : QStringLiteral("?"));
        const QAccessible::Role role = node->role();
        if (isControl(role) || (role == QAccessible::Graphic && !insideButton)) {
            nodes[node->object()] = {role, node->text(QAccessible::Name),
                                     node->text(QAccessible::Description), here};
        }
        const bool button = role == QAccessible::Button || role == QAccessible::PushButton;
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i), here, insideButton || button, nodes);
        }
    }
};

TEST_F(AccessibilityTest, EveryControlAndPictureIsNamedInTheInterfaceLanguage) {
    store.updateMapping(
        GamepadButton::menu,
        MappingAction{KeyboardKey::f4, KeyModifiers().with(KeyModifier::alt).with(KeyModifier::ctrl),
                      MappingBehavior::hold});
    store.updateMapping(GamepadButton::options, MappingAction{MouseButton::right, {}, MappingBehavior::tap});

    // The window as it shows without the picker, and then the picker as it shows over it.
    std::map<AppLanguage, std::map<QObject*, Node>> trees;
    for (const AppLanguage language : {en, zh}) {
        setLanguage(language);
        trees[language] = tree();
    }
    model.setSelectedGamepadButton(GamepadButton::buttonY);
    ASSERT_TRUE(waitUntil([this] { return window->findChild<KeyPickerView*>() != nullptr; }));
    processEventsFor(std::chrono::milliseconds(20));
    for (const AppLanguage language : {en, zh}) {
        setLanguage(language);
        trees[language].merge(tree());
        SCOPED_TRACE(rawValue(language).toStdString());
        // At least the 16 rows, the sheet's [X] and its 57 keys, the 3 sliders and the 2 scroll bars.
        EXPECT_GE(trees[language].size(), 16u + 1 + 57 + 3 + 2);
        for (const auto& [object, node] : trees[language]) {
            EXPECT_FALSE(node.name.trimmed().isEmpty()) << "no name: " << node.path.toStdString();
        }
    }
    EXPECT_EQ(trees[en].size(), trees[zh].size());
    // A description is always in the interface language: none reads the same in both.
    int described = 0;
    for (const auto& [object, english] : trees[en]) {
        const Node& chinese = trees[zh][object];
        EXPECT_EQ(english.description.isEmpty(), chinese.description.isEmpty()) << english.path.toStdString();
        if (!english.description.isEmpty()) {
            ++described;
            EXPECT_NE(english.description, chinese.description) << english.path.toStdString();
        }
    }
    EXPECT_GE(described, 15);

    // Controls whose visible text is a code or nothing at all, as a screen reader reads them.
    struct Case {
        const char* object;
        AppLanguage language;
        const char* name;
        bool described;
    };
    const QByteArray rowB = (displayName(GamepadButton::buttonB, zh) + QStringLiteral(": ") +
                             displayName(KeyboardKey::escape, zh))
                                .toUtf8();
    const QByteArray rowL1 =
        (displayName(GamepadButton::leftShoulder, zh) + QStringLiteral(": 无按键")).toUtf8();
    const Case cases[] = {
        {"headerIcon", en, "Game controller", false},
        {"headerIcon", zh, "游戏手柄", false},
        {"connectorSymbol", en, "Controller connected", false},
        {"connectorSymbol", zh, "手柄已连接", false},
        {"languageMenu", en, "Language: English", true},
        {"languageMenu", zh, "语言: 简体中文", true},
        {"fixButton", en, "FIX", true},
        {"fixButton", zh, "修复", true},
        {"refreshButton", zh, "刷新系统", true},
        {"mappingCheckbox", en, "ACTIVE_MAPPING", true},
        {"joystickToggle", zh, "摇杆控制", true},
        {"menuBarCheckbox", en, "MENU_BAR_MODE", true},
        {"startProbe", zh, "开始探测", true},
        {"downloadDriver", en, "DOWNLOAD_DRIVER", true},
        {"mappingRow.buttonB", en, "B: ESC", true},
        {"mappingRow.buttonB", zh, rowB.constData(), true},
        {"mappingRow.leftShoulder", en, "L1 (LB): no key", true},
        {"mappingRow.leftShoulder", zh, rowL1.constData(), true},
        {"keyPickerClose", en, "Close", true},
        {"keyPickerClose", zh, "关闭", true},
        {"keyPickerCell.tab", en, "TAB", true},
        {"keyPickerCell.space", zh, "空格", false},
        {"keyPickerMode.hold", en, "HOLD", true},
        {"keyPickerMode.tap", zh, "点按", true},
        {"keyPickerModifier.ctrl", zh, "CTRL", true},
        {"keyPickerCell.mouse-left", en, "MOUSE LEFT", true},  // not the D-pad's LEFT
        {"keyPickerCell.mouse-middle", zh, "鼠标中键", true},
        {"mappingRow.menu", en, "MENU: CTRL+ALT+F4, held", true},
        {"mappingRow.options", zh, "选项键: 鼠标右键", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        QObject* object = window->findChild<QObject*>(QString::fromLatin1(c.object));
        ASSERT_NE(object, nullptr);
        const Node& node = trees[c.language][object];
        EXPECT_EQ(node.name, QString::fromUtf8(c.name));
        EXPECT_EQ(!node.description.isEmpty(), c.described) << node.description.toStdString();
    }
    const auto sliderName = [&](const char* setting, AppLanguage language) {
        return trees[language][window->findChild<StickSlider*>(QString::fromLatin1(setting))->slider()].name;
    };
    EXPECT_EQ(sliderName("stickSlider.MOUSE", zh), "鼠标指针");
    EXPECT_EQ(sliderName("stickSlider.DEADZONE", en), "DEADZONE");
    // The focus frames drawn over the controls are no children of theirs to assistive technology.
    for (const char* control : {"refreshButton", "mappingRow.buttonB", "keyPickerCell.tab"}) {
        QAccessibleInterface* parent = accessible(control);
        for (int i = 0; i < parent->childCount(); ++i) {
            EXPECT_NE(parent->child(i)->object()->objectName(), "focusFrame") << control;
        }
    }
}

// What the AT-SPI bridge reports as the SHOWING and FOCUSABLE states of an object.
bool isShowing(QAccessibleInterface* node) {
    return !node->state().invisible && !node->state().offscreen;
}
bool isFocusable(QAccessibleInterface* node) {
    return node->state().focusable ||
           (node->actionInterface() &&
            node->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
}

// The picker is a dialog over the window: while it is open, the window's content behind it is drawn as
// ever but is neither showing nor focusable to assistive technology, and the keyboard focus stays in the
// picker; once it closes, all of it is showing again, in the same place.
TEST_F(AccessibilityTest, WhileThePickerIsOpenTheWindowBehindItIsNotShowing) {
    setLanguage(zh);
    struct Behind {
        const char* object;
        bool focusable;
    };
    const Behind behind[] = {
        {"mappingRow.buttonY", true}, {"mappingCheckbox", true}, {"refreshButton", true},
        {"languageMenu", true},       {"headerIcon", false},     {"contentScrollArea", false},
        {"mappingListView", false},
    };
    QWidget* row = find<QWidget>("mappingRow.buttonY");
    row->setFocus();
    std::map<std::string, QRect> places;
    const auto checkBehind = [&](bool pickerOpen) {
        for (const Behind& b : behind) {
            SCOPED_TRACE(b.object);
            QWidget* widget = find<QWidget>(b.object);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(isShowing(node), !pickerOpen);
            EXPECT_EQ(isFocusable(node), b.focusable && !pickerOpen);
            EXPECT_TRUE(!b.focusable || !node->text(QAccessible::Name).isEmpty()) << "it keeps its name";
            const QRect place(widget->mapTo(window.get(), QPoint()), widget->size());
            EXPECT_EQ(places.try_emplace(b.object, place).first->second, place) << "it stays in place";
            EXPECT_TRUE(widget->isVisible()) << "it is still drawn";
        }
        QAccessibleInterface* slider =
            QAccessible::queryAccessibleInterface(find<StickSlider>("stickSlider.MOUSE")->slider());
        EXPECT_EQ(isShowing(slider), !pickerOpen);
    };

    checkBehind(false);
    // Twice, the second time with a screen reader listening (the changes are announced to it).
    for (const bool screenReader : {false, true}) {
        SCOPED_TRACE(screenReader ? "screen reader" : "no screen reader");
        QAccessible::setActive(screenReader);
        model.setSelectedGamepadButton(GamepadButton::buttonY);
        KeyPickerView* pickerView = find<KeyPickerSheet>("keyPickerSheet")->view();
        ASSERT_NE(pickerView, nullptr);
        QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(pickerView);
        EXPECT_EQ(picker->text(QAccessible::Name), "选择按键::Y");
        EXPECT_EQ(picker->role(), QAccessible::Dialog);
        EXPECT_TRUE(isShowing(picker));
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(pickerView->findChild<QWidget*>("keyPickerCell.tab"));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(isShowing(cell));
        EXPECT_TRUE(isFocusable(cell));
        EXPECT_TRUE(pickerView->isAncestorOf(window->focusWidget())) << "the focus is in the picker";
        checkBehind(true);

        model.setSelectedGamepadButton(std::nullopt);
        EXPECT_EQ(find<KeyPickerSheet>("keyPickerSheet")->view(), nullptr);
        EXPECT_EQ(window->focusWidget(), row) << "the focus came back";
        checkBehind(false);
    }
    QAccessible::setActive(false);
}

// The mode and modifier cells are toggles with a checked state of their own: the chosen ones checked, the
// others not; a key cell is a plain button.
TEST_F(AccessibilityTest, TheModeAndModifierCellsExposeTheirCheckedState) {
    model.setSelectedGamepadButton(GamepadButton::buttonB);
    ASSERT_NE(window->findChild<KeyPickerView*>(), nullptr);
    model.setPickerBehavior(MappingBehavior::hold);
    model.togglePickerModifier(KeyModifier::shift);
    const struct {
        const char* object;
        bool checkable;
        bool checked;
    } cases[] = {
        {"keyPickerMode.tap", true, false},      {"keyPickerMode.hold", true, true},
        {"keyPickerModifier.ctrl", true, false}, {"keyPickerModifier.shift", true, true},
        {"keyPickerCell.escape", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        QAccessibleInterface* cell = accessible(c.object);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(bool(cell->state().checkable), c.checkable);
        EXPECT_EQ(bool(cell->state().checked), c.checked);
    }
    model.setSelectedGamepadButton(std::nullopt);
}

TEST_F(AccessibilityTest, TheLanguageMenuListsBothLanguagesAndSwitchesFromTheAccessibilityBus) {
    QAccessibleInterface* button = accessible("languageMenu");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(button->state().hasPopup);
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface* menu = button->child(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), "Language");
    EXPECT_EQ(button->indexOfChild(menu), 0);

    const auto items = [&] {
        std::vector<std::pair<QString, bool>> shown;
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            EXPECT_EQ(item->role(), QAccessible::MenuItem);
            shown.emplace_back(item->text(QAccessible::Name), item->state().checked);
        }
        return shown;
    };
    using Items = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(items(), (Items{{"English", true}, {"简体中文", false}}));

    // "Show menu" opens it without waiting for a choice; choosing an item sets and stores the language.
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(
        button->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    auto* popup = window->findChild<LanguageMenuButton*>("languageMenu")->languageMenu();
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
    menu->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(localization.currentLanguage(), zh);
    EXPECT_EQ(settings.value(LocalizationManager::kSettingsKey),
              std::optional<QVariant>(QStringLiteral("中文")));
    EXPECT_TRUE(waitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(items(), (Items{{"English", false}, {"简体中文", true}}));
    EXPECT_EQ(button->text(QAccessible::Name), "语言: 简体中文");
    EXPECT_EQ(menu->text(QAccessible::Name), "语言");

    // Choosing the current language again keeps it checked.
    menu->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(items(), (Items{{"English", false}, {"简体中文", true}}));
}

TEST_F(AccessibilityTest, TheSlidersReportAndTakeTheSettingsNotTheirSteps) {
    struct Case {
        const char* setting;
        double value;
        double minimum;
        double maximum;
        double step;
        const char* valueText;
        double set;  // written through the accessibility bus
        const char* setText;
    };
    const Case cases[] = {
        {"stickSlider.MOUSE", 15.0, 5.0, 30.0, 1.0, "15.0", 22.0, "22.0"},
        {"stickSlider.SCROLL", 3.0, 1.0, 10.0, 0.5, "3.0", 7.5, "7.5"},
        {"stickSlider.DEADZONE", 0.15, 0.05, 0.5, 0.05, "0.15", 0.3, "0.30"},
    };
    JoystickMouseController& stick = manager.joystickMouseController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        QSlider* slider = window->findChild<StickSlider*>(QString::fromLatin1(c.setting))->slider();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(slider);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Slider);
        QAccessibleValueInterface* value = node->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_NEAR(value->currentValue().toDouble(), c.value, 1e-6);
        EXPECT_NEAR(value->minimumValue().toDouble(), c.minimum, 1e-6);
        EXPECT_NEAR(value->maximumValue().toDouble(), c.maximum, 1e-6);
        EXPECT_NEAR(value->minimumStepSize().toDouble(), c.step, 1e-6);
        EXPECT_EQ(node->text(QAccessible::Value), c.valueText);

        value->setCurrentValue(c.set);
        EXPECT_NEAR(value->currentValue().toDouble(), c.set, 1e-6);
        EXPECT_EQ(node->text(QAccessible::Value), c.setText);
        const float written = std::string(c.setting) == "stickSlider.MOUSE"    ? stick.mouseSensitivity()
                              : std::string(c.setting) == "stickSlider.SCROLL" ? stick.sensitivity()
                                                                               : stick.deadzone();
        EXPECT_EQ(written, static_cast<float>(c.set)) << "the stick controller has the value";

        node->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        EXPECT_NEAR(value->currentValue().toDouble(), c.set + c.step, 1e-6);
        node->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        EXPECT_NEAR(value->currentValue().toDouble(), c.set, 1e-6);
    }
}

// With a screen reader already running when the window is built, Qt describes each widget as it is
// created: the language button and the sliders still get their own descriptions.
TEST_F(AccessibilityTest, WithAScreenReaderRunningFromTheStart) {
    QAccessible::setActive(true);
    const struct Deactivate {
        ~Deactivate() { QAccessible::setActive(false); }
    } deactivate;
    MainWindow another(new ContentView({model, localization, urls.opener()}), localization);
    another.show();
    processEventsFor(std::chrono::milliseconds(50));
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(another.findChild<LanguageMenuButton*>("languageMenu"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->childCount(), 1);
    EXPECT_EQ(button->text(QAccessible::Name), "Language: English");
    QAccessibleInterface* slider =
        QAccessible::queryAccessibleInterface(another.findChild<StickSlider*>("stickSlider.MOUSE")->slider());
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_NEAR(slider->valueInterface()->currentValue().toDouble(), 15.0, 1e-6);
}

}  // namespace
