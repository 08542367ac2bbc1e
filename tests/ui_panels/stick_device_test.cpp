#include "support/ObjectGraphFixture.h"

#include "output/HeldOutput.h"
#include "output/JoystickMouseController.h"
#include "ui/AppTheme.h"
#include "ui/FramedBox.h"
#include "ui/GamepadDetailsView.h"
#include "ui/JoystickMouseView.h"
#include "ui/RetroButton.h"
#include "ui/StickSlider.h"
#include "ui/SupportedControllersView.h"
#include "ui/ThemedLabel.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>

namespace {

using testing_support::CapturedStdout;

constexpr const char* kStarted = "✅ 启动摇杆触摸屏滚动控制";
constexpr const char* kStopped = "🛑 停止摇杆触摸屏滚动控制";

class StickPanelTest : public ObjectGraphFixture {
protected:
    StickPanelTest() { view.show(); }
    ~StickPanelTest() override { stick.stop(); }

    HeldOutput held{output};
    JoystickMouseController stick{output, held};
    JoystickMouseView view{stick, localization};
};

TEST_F(StickPanelTest, TheSwitchShowsTheSettingsAndStartsAndStopsTheStickOnce) {
    EXPECT_FALSE(view.toggle()->isChecked());
    EXPECT_FALSE(view.infoBox()->isVisible());
    EXPECT_FALSE(view.mouseSlider()->isVisible());
    EXPECT_EQ(view.toggle()->text(), "JOYSTICK_CONTROL");

    CapturedStdout out;
    view.toggle()->click();
    EXPECT_TRUE(stick.isEnabled());
    EXPECT_TRUE(stick.isRunning());
    EXPECT_TRUE(view.infoBox()->isVisible());
    QStringList info;
    for (const ThemedLabel* label : view.infoBox()->findChildren<ThemedLabel*>()) {
        info << label->text();
    }
    EXPECT_EQ(info, (QStringList{"🕹️", "LEFT_STICK: Move cursor + Click (L3)", "🕹️",
                                 "RIGHT_STICK: Scroll page"}));
    EXPECT_EQ(view.mouseSlider()->labelText(), "MOUSE: 15.0");
    EXPECT_EQ(view.scrollSlider()->labelText(), "SCROLL: 3.0");
    EXPECT_EQ(view.deadzoneSlider()->labelText(), "DEADZONE: 0.15");
    EXPECT_TRUE(view.deadzoneSlider()->isVisible());
    EXPECT_EQ(out.lines().count(kStarted), 1);
    EXPECT_EQ(out.lines().count(kStopped), 0);

    view.toggle()->click();
    EXPECT_FALSE(stick.isRunning());
    EXPECT_FALSE(view.infoBox()->isVisible());
    EXPECT_FALSE(view.mouseSlider()->isVisible());
    EXPECT_EQ(out.lines().count(kStarted), 1);
    EXPECT_EQ(out.lines().count(kStopped), 1);

    // A change from elsewhere is a change too; setting the same value again is none.
    stick.setEnabled(true);
    stick.setEnabled(true);
    EXPECT_TRUE(view.toggle()->isChecked());
    EXPECT_EQ(out.lines().count(kStarted), 2);
}

TEST_F(ObjectGraphFixture, TheValueFoundWhenThePanelIsBuiltStartsNothing) {
    HeldOutput held(output);
    JoystickMouseController stick(output, held);
    stick.setEnabled(true);
    CapturedStdout out;
    JoystickMouseView view(stick, localization);
    EXPECT_TRUE(view.toggle()->isChecked());
    EXPECT_FALSE(stick.isRunning());
    EXPECT_EQ(out.lines().count(kStarted), 0);
}

TEST_F(StickPanelTest, SlidersHoldExactGridValuesAtTheirEndsAndSteps) {
    view.toggle()->click();
    QSlider* mouse = view.mouseSlider()->slider();
    QSlider* scroll = view.scrollSlider()->slider();
    QSlider* deadzone = view.deadzoneSlider()->slider();

    mouse->setValue(mouse->maximum());
    EXPECT_EQ(stick.mouseSensitivity(), 30.0f);
    EXPECT_EQ(view.mouseSlider()->labelText(), "MOUSE: 30.0");
    QTest::keyClick(mouse, Qt::Key_Right);
    EXPECT_EQ(stick.mouseSensitivity(), 30.0f);
    mouse->setValue(mouse->minimum());
    EXPECT_EQ(view.mouseSlider()->labelText(), "MOUSE: 5.0");

    scroll->setValue(scroll->minimum());
    EXPECT_EQ(view.scrollSlider()->labelText(), "SCROLL: 1.0");
    QTest::keyClick(scroll, Qt::Key_Right);
    EXPECT_EQ(stick.sensitivity(), 1.5f);
    EXPECT_EQ(view.scrollSlider()->labelText(), "SCROLL: 1.5");
    scroll->setValue(scroll->maximum());
    EXPECT_EQ(view.scrollSlider()->labelText(), "SCROLL: 10.0");

    deadzone->setValue(deadzone->minimum());
    EXPECT_EQ(stick.deadzone(), 0.05f);
    EXPECT_EQ(view.deadzoneSlider()->labelText(), "DEADZONE: 0.05");
    // Every step is the float nearest its decimal: 0.15, not 0.05 + 0.05 + 0.05 in floats.
    const std::vector<float> grid = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};
    ASSERT_EQ(deadzone->maximum() + 1, static_cast<int>(grid.size()));
    for (int i = 0; i <= deadzone->maximum(); ++i) {
        deadzone->setValue(i);
        EXPECT_EQ(stick.deadzone(), grid[i]) << i;
        EXPECT_EQ(view.deadzoneSlider()->labelText(), "DEADZONE: " + QString::number(grid[i], 'f', 2));
    }
}

TEST_F(StickPanelTest, SettingsWrittenElsewhereShowOnTheSlidersAndTheLanguageChangesTheNames) {
    stick.setEnabled(true);
    stick.setDeadzone(0.3f);
    stick.setSensitivity(7.5f);
    EXPECT_EQ(view.deadzoneSlider()->slider()->value(), 5);
    EXPECT_EQ(view.deadzoneSlider()->labelText(), "DEADZONE: 0.30");
    EXPECT_EQ(view.scrollSlider()->slider()->value(), 13);
    localization.setCurrentLanguage(AppLanguage::chinese);
    EXPECT_EQ(view.toggle()->text(), "摇杆控制");
    EXPECT_EQ(view.mouseSlider()->labelText(), "鼠标指针: 15.0");
    EXPECT_EQ(view.scrollSlider()->labelText(), "滚动速度: 7.5");
    EXPECT_EQ(view.deadzoneSlider()->labelText(), "死区: 0.30");
}

class DevicePanelTest : public ObjectGraphFixture {
protected:
    DevicePanelTest() {
        details.show();
        supported.show();
    }

    GamepadDetailsView details{manager, localization};
    SupportedControllersView supported{manager, localization};
};

TEST_F(DevicePanelTest, ANonExtendedPadReadsExtNoInAccentWithoutTheProbeButton) {
    connectController("Generic Joystick", "Gamepad", false);
    for (const AppLanguage language : kAllAppLanguages) {
        localization.setCurrentLanguage(language);
        EXPECT_EQ(details.extLine()->text(), localized(language, "EXT : NO", "扩展 : 否"));
        EXPECT_EQ(details.extLine()->color(), AppTheme::accent());
        EXPECT_EQ(details.typeLine()->text(),
                  localized(language, "TYPE", "类型") + ": " + manager.gamepadType());
        EXPECT_FALSE(details.probeButton()->isVisible());
    }
}

TEST_F(DevicePanelTest, TheDevicesOwnTextShowsAsPlainText) {
    connectController("<b>Pad</b>", "<i>Gamepad</i>");
    EXPECT_EQ(details.typeLine()->textFormat(), Qt::PlainText);
    EXPECT_EQ(details.typeLine()->text(), "TYPE: " + manager.gamepadType());
    EXPECT_TRUE(manager.gamepadType().contains("<"));
}

TEST_F(DevicePanelTest, AnExtendedPadReadsExtYesAndItsProbeButtonStartsTheProbe) {
    connectController("Xbox Wireless Controller", "Xbox One");
    ASSERT_TRUE(manager.isExtendedGamepad());
    EXPECT_EQ(details.extLine()->text(), "EXT : YES");
    EXPECT_EQ(details.extLine()->color(), AppTheme::success());
    ASSERT_TRUE(details.probeButton()->isVisible());
    EXPECT_EQ(details.probeButton()->text(), "START_PROBE");
    EXPECT_EQ(details.probeButton()->width(), details.width());
    localization.setCurrentLanguage(AppLanguage::chinese);
    EXPECT_EQ(details.extLine()->text(), "扩展 : 是");
    EXPECT_EQ(details.probeButton()->text(), "开始探测");
}

TEST_F(DevicePanelTest, TheDetectedFamilyAloneIsInAccent) {
    struct Case {
        QString name;
        QString category;
        ControllerType type;
    };
    const std::vector<Case> cases = {
        {"Xbox Wireless Controller", "Xbox One", ControllerType::xbox},
        {"PS4 Controller", "DualShock 4", ControllerType::ps4},
        {"PS5 Controller", "DualSense", ControllerType::ps5},
        {"Nintendo Switch Pro Controller", "Switch Pro Controller", ControllerType::switchPro},
    };
    const std::vector<ControllerType> rows = {ControllerType::xbox, ControllerType::ps4, ControllerType::ps5,
                                              ControllerType::switchPro};
    for (const ControllerType row : rows) {
        EXPECT_EQ(supported.familyName(row)->color(), AppTheme::text());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto pad = connectController(c.name, c.category);
        ASSERT_EQ(manager.detectedControllerType(), c.type);
        for (const ControllerType row : rows) {
            EXPECT_EQ(supported.familyName(row)->color(),
                      row == c.type ? AppTheme::accent() : AppTheme::text());
        }
        controllers.disconnect(pad);
        testing_support::waitUntil([this] { return !manager.isControllerConnected(); });
    }
}

TEST_F(DevicePanelTest, FamilyNamesNoteAndDownloadFollowTheLanguageAndOpenTheXpadPage) {
    const std::vector<std::pair<ControllerType, std::pair<QString, QString>>> names = {
        {ControllerType::xbox, {"Xbox (Requires Driver)", "Xbox（需要驱动）"}},
        {ControllerType::ps4, {"PS4 DualShock (Bluetooth)", "PS4 DualShock（蓝牙）"}},
        {ControllerType::ps5, {"PS5 DualSense (Bluetooth)", "PS5 DualSense（蓝牙）"}},
        {ControllerType::switchPro, {"Switch Pro (Bluetooth)", "Switch Pro（蓝牙）"}},
    };
    for (const AppLanguage language : kAllAppLanguages) {
        localization.setCurrentLanguage(language);
        for (const auto& [type, name] : names) {
            EXPECT_EQ(supported.familyName(type)->text(), localized(language, name.first, name.second));
        }
        EXPECT_EQ(supported.driverNote()->text(),
                  localized(language, "◆ Xbox requires xpad driver", "◆ Xbox 需要 xpad 驱动"));
        EXPECT_EQ(supported.downloadButton()->text(), localized(language, "DOWNLOAD_DRIVER", "下载驱动"));
    }
    std::vector<QUrl> opened;
    supported.setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    QTest::mouseClick(supported.downloadButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened.front().isValid());
    EXPECT_EQ(opened.front().toString(), "https://docs.kernel.org/input/devices/xpad.html");
}

}  // namespace
