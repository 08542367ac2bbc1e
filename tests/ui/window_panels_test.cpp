// The window's own panels: texts and visibility per state in both languages, the language menu, the FIX
// button, plain device text, and the window's size limits and column widths.
#include "model/LocalizationManager.h"
#include "output/JoystickMouseController.h"
#include "store/MappingStore.h"
#include "ui/AppTheme.h"
#include "ui/ElidedLabel.h"
#include "ui/FramedBox.h"
#include "ui/HeaderView.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerView.h"
#include "ui/LanguageMenuButton.h"
#include "ui/MappingListView.h"
#include "ui/MappingRow.h"
#include "ui/PanelTexts.h"
#include "ui/RetroButton.h"
#include "ui/RetroCard.h"
#include "ui/ThemedLabel.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <utility>

using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const AppLanguage en = AppLanguage::english;
const AppLanguage zh = AppLanguage::chinese;

class WindowPanelsTest : public WindowFixture {};

TEST_F(WindowPanelsTest, HeaderTextsInBothLanguages) {
    struct Case {
        AppLanguage language;
        const char* title;
        const char* version;
        const char* hotkeyTitle;
        const char* hotkeyHint;
        const char* code;
    };
    const Case cases[] = {
        {en, "ORVANDEL_GAMEPAD.EXE", "> STATUS: ONLINE | VERSION 1.0.4", "GLOBAL_HOTKEY",
         "Super + ⇧ + M to toggle", "EN"},
        {zh, "ORVANDEL手柄.EXE", "> 状态: 在线 | 版本 1.0.4", "全局热键", "Super + ⇧ + M 快速切换", "中文"},
        {en, "ORVANDEL_GAMEPAD.EXE", "> STATUS: ONLINE | VERSION 1.0.4", "GLOBAL_HOTKEY",
         "Super + ⇧ + M to toggle", "EN"},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        SCOPED_TRACE(rawValue(c.language).toStdString());
        EXPECT_EQ(find<QLabel>("title")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(find<QLabel>("versionLine")->text(), QString::fromUtf8(c.version));
        EXPECT_EQ(find<QLabel>("hotkeyTitle")->text(), QString::fromUtf8(c.hotkeyTitle));
        EXPECT_EQ(find<QLabel>("hotkeyHint")->text(), QString::fromUtf8(c.hotkeyHint));
        auto* menuButton = find<LanguageMenuButton>("languageMenu");
        EXPECT_EQ(menuButton->text(), QString::fromUtf8(c.code));
        // Both entries by their own names, English first, the check mark on the current one only.
        const QList<QAction*> entries = menuButton->languageMenu()->actions();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0]->text(), "English");
        EXPECT_EQ(entries[1]->text(), "简体中文");
        EXPECT_EQ(entries[0]->isChecked(), c.language == en);
        EXPECT_EQ(entries[1]->isChecked(), c.language == zh);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
    }
}

// The current language's check mark comes after its name: the entry starts where it does unchecked and
// its ink reaches further right.
TEST_F(WindowPanelsTest, TheLanguageMenusCheckMarkComesAfterTheName) {
    QMenu* menu = find<LanguageMenuButton>("languageMenu")->languageMenu();
    QAction* english = menu->actions().front();
    const auto inkSpan = [&] {
        menu->adjustSize();
        const QImage picture = menu->grab().toImage();
        const QRect entry = menu->actionGeometry(english);
        int left = entry.right();
        int right = entry.left();
        for (int y = entry.top(); y <= entry.bottom(); ++y) {
            for (int x = entry.left(); x <= entry.right(); ++x) {
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair(left, right);
    };
    setLanguage(AppLanguage::chinese);
    const auto plain = inkSpan();
    setLanguage(AppLanguage::english);
    const auto checked = inkSpan();
    EXPECT_EQ(checked.first, plain.first) << "nothing is drawn before the name";
    EXPECT_GT(checked.second, plain.second + 8) << "the mark follows the name";
}

// Each choice in the menu sets the language, redraws and writes the settings file, also a choice of the
// language already current (one notification and one write each time).
TEST_F(WindowPanelsTest, LanguageMenuWritesEveryChoice) {
    testing_support::ScratchSettings ownScratch;
    QSettingsStore ownSettings(ownScratch.filePath());
    LocalizationManager localization(ownSettings);
    HeaderView header(localization);
    LanguageMenuButton* button = header.languageMenuButton();
    QSignalSpy changes(&localization, &LocalizationManager::currentLanguageChanged);

    const AppLanguage choices[] = {zh, zh, en, en, zh};
    for (int i = 0; i < static_cast<int>(std::size(choices)); ++i) {
        const AppLanguage choice = choices[i];
        SCOPED_TRACE(i);
        // Something else under the key first, so a choice that writes nothing shows.
        ownSettings.setValue(LocalizationManager::kSettingsKey, QStringLiteral("(before)"));
        button->actionFor(choice)->trigger();
        EXPECT_EQ(localization.currentLanguage(), choice);
        EXPECT_EQ(changes.count(), i + 1);
        EXPECT_EQ(button->text(), rawValue(choice));
        EXPECT_EQ(header.findChild<QLabel*>("title")->text(), PanelTexts::windowTitle.in(choice));
        ASSERT_TRUE(ownSettings.sync());
        EXPECT_EQ(QSettingsStore(ownScratch.filePath()).value(LocalizationManager::kSettingsKey),
                  std::optional<QVariant>(rawValue(choice)));
    }
}

TEST_F(WindowPanelsTest, ConnectionCardPerState) {
    struct Case {
        const char* what;
        AppLanguage language;
        const char* tag;
        QColor tagColour;
        const char* name;
        const char* inputLine;  // null: no input line
        QColor connectorColour;
    };
    const QString pad = QStringLiteral("Xbox Wireless Controller");
    const QString b = QStringLiteral(": ") + englishName(GamepadButton::buttonB);
    const QString bZh = QStringLiteral(": ") + chineseName(GamepadButton::buttonB);
    const auto check = [&](const Case& c) {
        setLanguage(c.language);
        SCOPED_TRACE(c.what);
        auto* tag = find<ThemedLabel>("connectionTag");
        EXPECT_EQ(tag->text(), QString::fromUtf8(c.tag));
        EXPECT_EQ(tag->color(), c.tagColour);
        EXPECT_EQ(find<QLabel>("deviceName")->text(), QString::fromUtf8(c.name));
        auto* input = find<QLabel>("inputLine");
        EXPECT_EQ(!input->isHidden(), c.inputLine != nullptr);
        if (c.inputLine) {
            EXPECT_EQ(input->text(), QString::fromUtf8(c.inputLine));
        }
        EXPECT_EQ(find<ThemedLabel>("connectorSymbol")->color(), c.connectorColour);
        EXPECT_FALSE(find<QLabel>("connectorSymbol")->pixmap().isNull());
    };
    const QColor success = AppTheme::success();
    const QColor accent = AppTheme::accent();
    const QColor grey = AppTheme::secondaryText();

    check({"never connected", en, "[ DISCONNECTED ]", accent, "NO DEVICE FOUND", nullptr, grey});
    check({"never connected", zh, "[ 未连接 ]", accent, "未发现设备", nullptr, grey});

    auto controller = connectController(pad);
    const QByteArray padUtf8 = pad.toUtf8();
    check({"connected, nothing pressed", en, "[ ONLINE ]", success, padUtf8.constData(), nullptr, success});
    press(*controller, GamepadButton::buttonB);
    const QByteArray inputEn = (QStringLiteral("INPUT") + b).toUtf8();
    const QByteArray inputZh = (QStringLiteral("输入") + bZh).toUtf8();
    check({"connected, B pressed", en, "[ ONLINE ]", success, padUtf8.constData(), inputEn.constData(),
           success});
    check(
        {"connected, B pressed", zh, "[ 在线 ]", success, padUtf8.constData(), inputZh.constData(), success});

    disconnectController(controller);
    check({"disconnected after use", en, "[ DISCONNECTED ]", accent, "NO DEVICE FOUND", inputEn.constData(),
           grey});
    check({"disconnected after use", zh, "[ 未连接 ]", accent, "未发现设备", inputZh.constData(), grey});
}

TEST_F(WindowPanelsTest, DeviceNamesArePlainTextOnOneLine) {
    window->show();
    const QString hostile = QStringLiteral("<b>Bold</b> <img src=x> &amp; ") + QString(80, QLatin1Char('W'));
    connectController(hostile);
    auto* name = find<ElidedLabel>("deviceName");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), hostile);
    const QString shown = name->displayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<b>Bold</b>"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "truncated: " << shown.toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->contentsRect().width());
    for (QLabel* label : window->findChildren<ThemedLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
}

TEST_F(WindowPanelsTest, PermissionCardPerState) {
    struct Case {
        bool granted;
        InputReach reach;
        AppLanguage language;
        const char* state;
        QColor square;
        QColor stateColor;
        const char* fix;  // null: no FIX button
    };
    constexpr InputReach every = InputReach::everyWindow;
    constexpr InputReach x11Only = InputReach::x11WindowsOnly;
    const Case cases[] = {
        {true, every, en, "GRANTED", AppTheme::success(), AppTheme::text(), nullptr},
        {true, every, zh, "已授权", AppTheme::success(), AppTheme::text(), nullptr},
        {false, every, en, "DENIED", AppTheme::accent(), AppTheme::text(), "FIX"},
        {false, every, zh, "未授权", AppTheme::accent(), AppTheme::text(), "修复"},
        // XTest through XWayland: posted, but not to native Wayland windows.
        {true, x11Only, en, "LIMITED", AppTheme::accent(), AppTheme::accent(), "FIX"},
        {true, x11Only, zh, "受限", AppTheme::accent(), AppTheme::accent(), "修复"},
        // Nothing posts at all: the reach of nothing is no limit.
        {false, x11Only, en, "DENIED", AppTheme::accent(), AppTheme::text(), "FIX"},
    };
    for (const Case& c : cases) {
        output.reachValue = c.reach;
        setPermission(c.granted);
        setLanguage(c.language);
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(
            waitUntil([&] { return manager.isPermissionLimited() == (c.granted && c.reach == x11Only); }));
        EXPECT_EQ(manager.hasAccessibilityPermission(), c.granted)
            << "a limited reach still posts: the mapped press is sent";
        EXPECT_EQ(find<QLabel>("permissionState")->text(), QString::fromUtf8(c.state));
        EXPECT_EQ(find<ThemedLabel>("permissionState")->color(), c.stateColor);
        EXPECT_EQ(find<FramedBox>("permissionSquare")->fill(), c.square);
        auto* fix = find<RetroButton>("fixButton");
        EXPECT_EQ(!fix->isHidden(), c.fix != nullptr);
        if (c.fix) {
            EXPECT_EQ(fix->text(), QString::fromUtf8(c.fix));
            EXPECT_EQ(fix->fill(), AppTheme::accent());
        }
    }
}

TEST_F(WindowPanelsTest, FixOpensTheInstalledHelpPage) {
    window->show();
    setPermission(false);
    auto* fix = find<RetroButton>("fixButton");
    QTest::mouseClick(fix, Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1u);
    const QUrl url = urls.opened.front();
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/../share/zandrel/input-permission.html")));
    EXPECT_TRUE(QFile::exists(url.toLocalFile())) << "the page is installed beside the program";
    EXPECT_FALSE(manager.hasAccessibilityPermission()) << "the click changes nothing in the program";
}

TEST_F(WindowPanelsTest, MappingSwitchPerState) {
    struct Case {
        bool enabled;
        AppLanguage language;
        const char* label;
        const char* refresh;  // null: no refresh button
    };
    const Case cases[] = {
        {false, en, "ACTIVE_MAPPING", nullptr},
        {false, zh, "激活映射", nullptr},
        {true, en, "ACTIVE_MAPPING", "REFRESH_SYSTEM"},
        {true, zh, "激活映射", "刷新系统"},
    };
    for (const Case& c : cases) {
        model.setEnabled(c.enabled);
        setLanguage(c.language);
        SCOPED_TRACE(c.label);
        auto* checkbox = find<QCheckBox>("mappingCheckbox");
        EXPECT_EQ(checkbox->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(checkbox->isChecked(), c.enabled);
        auto* refresh = find<RetroButton>("refreshButton");
        EXPECT_EQ(!refresh->isHidden(), c.refresh != nullptr);
        if (c.refresh) {
            EXPECT_EQ(refresh->text(), QString::fromUtf8(c.refresh));
            EXPECT_EQ(refresh->fill(), AppTheme::secondaryAccent());
        }
    }
}

TEST_F(WindowPanelsTest, TickingTheCheckboxRunsTheHandlerAndRefreshChecksAgain) {
    window->show();
    EXPECT_TRUE(hotkeys.registrations.empty()) << "the hot key waits for the window's first frame";
    auto* checkbox = find<QCheckBox>("mappingCheckbox");
    QTest::mouseClick(checkbox, Qt::LeftButton, {}, QPoint(8, checkbox->height() / 2));
    EXPECT_TRUE(model.isEnabled());
    auto* refresh = find<RetroButton>("refreshButton");
    ASSERT_TRUE(refresh->isVisible());
    output.trusted = false;
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return !manager.hasAccessibilityPermission(); }));
    EXPECT_EQ(find<QLabel>("permissionState")->text(), "DENIED");

    // The hot key moves the checkbox too.
    ASSERT_TRUE(waitUntil([this] { return !hotkeys.registrations.empty(); }))
        << "registered once the window has drawn";
    ASSERT_TRUE(hotkeys.press());
    EXPECT_FALSE(checkbox->isChecked());
    EXPECT_TRUE(refresh->isHidden());
}

TEST_F(WindowPanelsTest, MenuBarSwitchPerState) {
    struct Case {
        bool on;
        AppLanguage language;
        const char* label;
    };
    const Case cases[] = {
        {false, en, "MENU_BAR_MODE"}, {false, zh, "菜单栏模式"},    {true, en, "MENU_BAR_MODE"},
        {true, zh, "菜单栏模式"},     {false, en, "MENU_BAR_MODE"},
    };
    for (const Case& c : cases) {
        model.setMenuBarMode(c.on);
        setLanguage(c.language);
        SCOPED_TRACE(c.label);
        auto* checkbox = find<QCheckBox>("menuBarCheckbox");
        EXPECT_EQ(checkbox->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(checkbox->isChecked(), c.on);
        auto* hint = find<QLabel>("menuBarHint");
        EXPECT_EQ(!hint->isHidden(), c.on);
        EXPECT_EQ(hint->text(), "App is hidden in menu bar") << "one form in both languages";
    }
}

TEST_F(WindowPanelsTest, MenuBarCheckboxFollowsShowWindowAndAMissingStatusArea) {
    window->show();
    auto* checkbox = find<QCheckBox>("menuBarCheckbox");
    checkbox->click();
    EXPECT_TRUE(model.isMenuBarMode());
    EXPECT_EQ(statusArea.liveItems(), 1);
    ASSERT_TRUE(statusArea.choose(QStringLiteral("Show Window")));
    EXPECT_FALSE(checkbox->isChecked());
    EXPECT_TRUE(find<QLabel>("menuBarHint")->isHidden());
    EXPECT_EQ(statusArea.liveItems(), 0);

    statusArea.available = false;
    checkbox->click();
    EXPECT_FALSE(model.isMenuBarMode());
    EXPECT_FALSE(checkbox->isChecked()) << "the checkbox shows the mode, which stayed off";
}

TEST_F(WindowPanelsTest, ASelectedButtonPresentsTheKeyPickerUntilAKeyIsChosen) {
    window->show();
    const auto picker = [this]() -> KeyPickerView* {
        for (KeyPickerView* view : window->findChildren<KeyPickerView*>()) {
            if (view->isVisible()) {
                return view;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(picker(), nullptr);
    model.setSelectedGamepadButton(GamepadButton::rightShoulder);
    ASSERT_TRUE(waitUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->gamepadButton(), GamepadButton::rightShoulder);
    model.selectKey(KeyboardKey::f1);
    EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(content().mappingStore().getKeyboardKey(GamepadButton::rightShoulder),
              std::optional(KeyboardKey::f1));
}

TEST_F(WindowPanelsTest, ALanguageSwitchRedrawsEveryPanel) {
    window->show();
    auto controller = connectController(QStringLiteral("Pad"));
    press(*controller, GamepadButton::buttonB);
    setPermission(false);
    model.setEnabled(true);
    model.setMenuBarMode(true);
    const auto visibleTexts = [this] {
        std::map<QObject*, QString> texts;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window.get()) && !label->text().isEmpty()) {
                texts[label] = label->text();
            }
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window.get()) && !button->text().isEmpty()) {
                texts[button] = button->text();
            }
        }
        return texts;
    };
    // Texts with one form: the device's own name, names that read the same in both languages, symbols.
    QSet<QString> sameInBoth = {QStringLiteral("Pad"), QStringLiteral("---"), QStringLiteral("🎮"),
                                QStringLiteral("App is hidden in menu bar")};
    for (GamepadButton button : kAllGamepadButtons) {
        if (englishName(button) == chineseName(button)) {
            sameInBoth << englishName(button);
        }
    }
    for (KeyboardKey key : kAllKeyboardKeys) {
        if (englishName(key) == chineseName(key)) {
            sameInBoth << englishName(key);
        }
    }

    const std::map<QObject*, QString> english = visibleTexts();
    ASSERT_GT(english.size(), 40u);
    setLanguage(zh);
    std::map<QObject*, QString> chinese = visibleTexts();
    for (const auto& [widget, text] : english) {
        if (chinese[widget] == text) {
            EXPECT_TRUE(sameInBoth.contains(text)) << "not redrawn: " << text.toStdString();
        }
    }
}

// Every text of the window is as tall in Chinese as in English: switching the language moves no panel and
// changes no height, with every detail of every card shown and with the key picker open.
TEST_F(WindowPanelsTest, ALanguageSwitchMovesNothingUpOrDown) {
    auto controller = connectController(QStringLiteral("Xbox Wireless Controller"));
    press(*controller, GamepadButton::buttonB);
    setPermission(false);
    model.setEnabled(true);
    model.setMenuBarMode(true);
    manager.joystickMouseController().setEnabled(true);
    window->resize(1100, 800);
    window->show();
    processEventsFor(std::chrono::milliseconds(50));

    // The top and the height of everything shown, in the window (widths follow the texts).
    const auto layout = [this] {
        processEventsFor(std::chrono::milliseconds(20));
        std::map<QWidget*, std::pair<int, int>> rows;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisibleTo(window.get())) {
                rows[widget] = {widget->mapTo(window.get(), QPoint(0, 0)).y(), widget->height()};
            }
        }
        return rows;
    };
    const auto compare = [](const std::map<QWidget*, std::pair<int, int>>& english,
                            const std::map<QWidget*, std::pair<int, int>>& chinese) {
        EXPECT_EQ(english.size(), chinese.size());
        for (const auto& [widget, row] : english) {
            const auto found = chinese.find(widget);
            ASSERT_NE(found, chinese.end());
            EXPECT_EQ(found->second, row) << "top, height of " << widget->metaObject()->className() << " "
                                          << widget->objectName().toStdString();
        }
    };

    const auto english = layout();
    ASSERT_GT(english.size(), 150u);
    setLanguage(zh);
    const auto chinese = layout();
    compare(english, chinese);
    EXPECT_EQ(chinese.at(find<HeaderView>("headerView")).second,
              english.at(find<HeaderView>("headerView")).second);
    setLanguage(en);
    compare(english, layout());

    model.setSelectedGamepadButton(GamepadButton::leftTrigger);
    ASSERT_TRUE(waitUntil([this] { return find<QWidget>("keyPicker") != nullptr; }));
    const auto withPicker = layout();
    setLanguage(zh);
    compare(withPicker, layout());
}

TEST_F(WindowPanelsTest, WindowCannotBeMadeSmallerThan1000By800) {
    window->show();
    window->resize(600, 400);
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_GE(window->width(), 1000);
    EXPECT_GE(window->height(), 800);
    EXPECT_GE(window->minimumSizeHint().width(), 1000);
    EXPECT_GE(window->minimumSizeHint().height(), 800);
    EXPECT_EQ(content().sizeHint(), QSize(1100, 800));
    EXPECT_FALSE(content().scrollArea()->horizontalScrollBar()->isVisible())
        << "at the minimum all fits across";
    EXPECT_TRUE(content().scrollArea()->verticalScrollBar()->isVisible()) << "the cards scroll";
}

// At the smallest window, in both languages: the key picker lies inside the window with every cell's name
// whole, and the longest chord a row can show (a hold) stays in its key cell, cut short, the HOLD tag
// whole beside it.
TEST_F(WindowPanelsTest, ThePickerAndTheLongestChordFitTheSmallestWindow) {
    store.updateMapping(GamepadButton::buttonA,
                        MappingAction{KeyboardKey::deleteKey, KeyModifiers(0x0f), MappingBehavior::hold});
    window->show();
    window->resize(1000, 800);
    model.setSelectedGamepadButton(GamepadButton::buttonA);
    KeyPickerView* picker = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (picker = window->findChild<KeyPickerView*>()) && picker->isVisible(); }));
    for (const AppLanguage language : {en, zh}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        setLanguage(language);
        processEventsFor(std::chrono::milliseconds(50));
        const QRect inWindow(picker->mapTo(window.get(), QPoint(0, 0)), picker->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(inWindow));
        for (const KeyPickerCell* cell : picker->findChildren<KeyPickerCell*>()) {
            EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()),
                      cell->width() - 2 * KeyPickerCell::kBorderWidth)
                << cell->objectName().toStdString();
        }
    }
    model.setSelectedGamepadButton(std::nullopt);
    const MappingRow* row = content().findChild<MappingListView*>()->row(GamepadButton::buttonA);
    for (const AppLanguage language : {en, zh}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        setLanguage(language);
        processEventsFor(std::chrono::milliseconds(50));
        const auto* label = static_cast<const ElidedLabel*>(row->keyLabel());
        EXPECT_EQ(label->text(), "CTRL+SHIFT+ALT+SUPER+" + displayName(KeyboardKey::deleteKey, language));
        EXPECT_NE(label->displayedText(), label->text()) << "cut short";
        EXPECT_TRUE(row->holdTag()->isVisible());
        EXPECT_EQ(row->holdTag()->text(), language == en ? "HOLD" : "按住");
        EXPECT_LE(row->holdTag()->fontMetrics().horizontalAdvance(row->holdTag()->text()),
                  row->holdTag()->width());
        EXPECT_LE(label->geometry().right(), row->holdTag()->geometry().left());
        EXPECT_LE(row->holdTag()->geometry().right(), row->keyCell()->width());
    }
}

TEST_F(WindowPanelsTest, ColumnsAtTheIdealWidth) {
    window->resize(1100, 800);
    window->show();
    processEventsFor(std::chrono::milliseconds(50));
    QWidget* column = content().scrollArea()->widget();
    const auto bodyIn = [column](FramedBox* box) {
        return QRect(box->mapTo(column, box->bodyRect().topLeft()), box->bodyRect().size());
    };
    const QList<RetroCard*> cards =
        find<QWidget>("leftColumn")->findChildren<RetroCard*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 7);
    const QStringList order = {"connectionStatusViewCard",    "permissionStatusViewCard",
                               "mappingSwitchViewCard",       "joystickMouseViewCard",
                               "menuBarModeViewCard",         "gamepadDetailsViewCard",
                               "supportedControllersViewCard"};
    QWidget* mappingList = find<QWidget>("mappingListView");
    const QRect list(mappingList->mapTo(column, QPoint(0, 0)), mappingList->size());
    const QRect header = bodyIn(find<HeaderView>("headerView"));
    int previousBottom = -1;
    for (int i = 0; i < order.size(); ++i) {
        auto* card = find<RetroCard>(order[i].toLatin1().constData());
        const QRect body = bodyIn(card);
        EXPECT_EQ(body.width(), 320) << order[i].toStdString();
        EXPECT_EQ(body.left(), 40);
        if (previousBottom >= 0) {
            EXPECT_EQ(body.top() - previousBottom - 1, 24) << "gap above " << order[i].toStdString();
        }
        previousBottom = body.bottom();
        EXPECT_EQ(card->requestedShadowColor(), i == 0   ? AppTheme::withOpacity(AppTheme::success(), 0.3)
                                                : i == 1 ? AppTheme::withOpacity(AppTheme::accent(), 0.3)
                                                         : QColor(Qt::black));
    }
    EXPECT_EQ(header.left(), 40);
    EXPECT_EQ(header.top(), 40);
    EXPECT_EQ(list.left() - (40 + 320), 24);
    EXPECT_EQ(list.right(), header.right()) << "both columns span the header's width";
    EXPECT_EQ(column->width() - 1 - header.right(), 40);
    EXPECT_EQ(bodyIn(cards.front()).top() - header.bottom() - 1, 32);
}

}  // namespace
