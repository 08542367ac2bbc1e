#pragma once

#include "common/Version.h"
#include "model/AppLanguage.h"

#include <QString>

// One interface text in its two forms.
struct PanelText {
    const char* english;
    const char* chinese;

    QString in(AppLanguage language) const {
        return localized(language, QString::fromUtf8(english), QString::fromUtf8(chinese));
    }
};

// Every text of the window and its panels, kept together so they are easy to compare with what the window
// should say.
namespace PanelTexts {

// Window title and header
inline constexpr PanelText windowTitle{"ORVANDEL_GAMEPAD.EXE", "ORVANDEL手柄.EXE"};
inline constexpr PanelText versionLine{"> STATUS: ONLINE | VERSION " ZANDREL_VERSION,
                                       "> 状态: 在线 | 版本 " ZANDREL_VERSION};
inline constexpr PanelText globalHotkey{"GLOBAL_HOTKEY", "全局热键"};
inline constexpr PanelText hotkeyHint{"Super + ⇧ + M to toggle", "Super + ⇧ + M 快速切换"};

// Connection card
inline constexpr PanelText sysConnection{"SYS_CONNECTION", "系统连接"};
inline constexpr PanelText online{"[ ONLINE ]", "[ 在线 ]"};
inline constexpr PanelText disconnected{"[ DISCONNECTED ]", "[ 未连接 ]"};
inline constexpr PanelText noDeviceFound{"NO DEVICE FOUND", "未发现设备"};
inline constexpr PanelText input{"INPUT", "输入"};

// Permission card
inline constexpr PanelText osAccessibility{"OS_ACCESSIBILITY", "系统辅助功能"};
inline constexpr PanelText granted{"GRANTED", "已授权"};
inline constexpr PanelText denied{"DENIED", "未授权"};
// Keys are posted, but only X11 (XWayland) windows receive them.
inline constexpr PanelText limited{"LIMITED", "受限"};
inline constexpr PanelText fix{"FIX", "修复"};

// Mapping switch card
inline constexpr PanelText activeMapping{"ACTIVE_MAPPING", "激活映射"};
inline constexpr PanelText refreshSystem{"REFRESH_SYSTEM", "刷新系统"};

// Menu-bar mode card. The hint has one form only: the status area's own menu is English too.
inline constexpr PanelText menuBarMode{"MENU_BAR_MODE", "菜单栏模式"};
inline constexpr const char* menuBarHint = "App is hidden in menu bar";

// Mapping list
inline constexpr PanelText macroConfiguration{"MACRO_CONFIGURATION", "宏配置"};
inline constexpr PanelText offline{"[ OFFLINE ]", "[ 离线 ]"};
inline constexpr const char* unmappedKey = "---";

// Key picker
inline constexpr PanelText selectKey{"SELECT_KEY", "选择按键"};
inline constexpr const char* closeSheet = "[X]";
inline constexpr PanelText actionGroup{"ACTION", "动作"};
inline constexpr PanelText dpadGroup{"DPAD", "方向键"};
inline constexpr PanelText alpha1Group{"ALPHA_1", "字母_1"};
inline constexpr PanelText alpha2Group{"ALPHA_2", "字母_2"};
inline constexpr PanelText numericGroup{"NUMERIC", "数字"};
inline constexpr PanelText functionGroup{"FUNCTION", "功能键"};
inline constexpr PanelText modeRow{"MODE", "模式"};
inline constexpr PanelText tapMode{"TAP", "点按"};
inline constexpr PanelText holdMode{"HOLD", "按住"};
inline constexpr PanelText modifierRow{"MODIFIER", "修饰键"};
// The modifier keys' names, as printed on keyboards, in both languages.
inline constexpr const char* ctrlModifier = "CTRL";
inline constexpr const char* shiftModifier = "SHIFT";
inline constexpr const char* altModifier = "ALT";
inline constexpr const char* superModifier = "SUPER";
inline constexpr PanelText mouseGroup{"MOUSE", "鼠标"};
inline constexpr PanelText mouseLeft{"LEFT", "左键"};
inline constexpr PanelText mouseRight{"RIGHT", "右键"};
inline constexpr PanelText mouseMiddle{"MIDDLE", "中键"};
// A mouse target in the mapping list: this before the button's name ("MOUSE_LEFT", "鼠标左键").
inline constexpr PanelText mouseTarget{"MOUSE_", "鼠标"};
// A mouse cell of the key picker: this before the button's name ("MOUSE LEFT", "鼠标左键").
inline constexpr PanelText mousePrefix{"MOUSE ", "鼠标"};

// Stick panel
inline constexpr PanelText joystickControl{"JOYSTICK_CONTROL", "摇杆控制"};
inline constexpr const char* stickMark = "🕹️";
inline constexpr PanelText leftStickInfo{"LEFT_STICK: Move cursor + Click (L3)",
                                         "左摇杆: 移动光标 + 按下点击 (L3)"};
inline constexpr PanelText rightStickInfo{"RIGHT_STICK: Scroll page", "右摇杆: 滚动页面"};
inline constexpr PanelText mouseSlider{"MOUSE", "鼠标指针"};
inline constexpr PanelText scrollSlider{"SCROLL", "滚动速度"};
inline constexpr PanelText deadzoneSlider{"DEADZONE", "死区"};

// Device panel
inline constexpr PanelText deviceSpecs{"DEVICE_SPECS", "设备规格"};
inline constexpr PanelText type{"TYPE", "类型"};
inline constexpr PanelText ext{"EXT", "扩展"};
inline constexpr PanelText yes{"YES", "是"};
inline constexpr PanelText no{"NO", "否"};
inline constexpr PanelText startProbe{"START_PROBE", "开始探测"};

// Supported-controllers panel
inline constexpr PanelText supportedControllers{"SUPPORTED_CONTROLLERS", "支持的手柄"};
inline constexpr const char* controllerMark = "🎮";
inline constexpr PanelText xboxFamily{"Xbox (Requires Driver)", "Xbox（需要驱动）"};
inline constexpr PanelText ps4Family{"PS4 DualShock (Bluetooth)", "PS4 DualShock（蓝牙）"};
inline constexpr PanelText ps5Family{"PS5 DualSense (Bluetooth)", "PS5 DualSense（蓝牙）"};
inline constexpr PanelText switchProFamily{"Switch Pro (Bluetooth)", "Switch Pro（蓝牙）"};
// The Xbox driver on Linux is the kernel's xpad driver.
inline constexpr PanelText driverNote{"◆ Xbox requires xpad driver", "◆ Xbox 需要 xpad 驱动"};
inline constexpr PanelText downloadDriver{"DOWNLOAD_DRIVER", "下载驱动"};

// What a screen reader says for a control or picture whose visible text does not say it all: accessible
// names and descriptions only, never shown in the window.
namespace Accessible {
inline constexpr PanelText headerIcon{"Game controller", "游戏手柄"};
inline constexpr PanelText language{"Language", "语言"};  // followed by ": " and the current language's name
inline constexpr PanelText languageMenu{"Opens the list of interface languages", "打开界面语言列表"};
inline constexpr PanelText connected{"Controller connected", "手柄已连接"};
inline constexpr PanelText disconnected{"No controller connected", "未连接手柄"};
inline constexpr PanelText fix{"Opens the help page on giving Zandrel input access",
                               "打开帮助页面: 如何授予输入权限"};
inline constexpr PanelText activeMapping{"When on, each controller press types its mapped key",
                                         "开启后, 每次按下手柄按键都会输入映射的键"};
inline constexpr PanelText refreshSystem{"Checks the input permission again", "重新检查输入权限"};
inline constexpr PanelText joystickControl{
    "When on, the left stick moves the pointer and clicks, the right stick scrolls",
    "开启后, 左摇杆移动光标并点击, 右摇杆滚动页面"};
inline constexpr PanelText mouseSlider{"Pointer speed at full tilt", "摇杆推到底时的光标速度"};
inline constexpr PanelText scrollSlider{"Scroll speed at full tilt", "摇杆推到底时的滚动速度"};
inline constexpr PanelText deadzoneSlider{"How far a stick must move before it counts",
                                          "摇杆移动多远才开始生效"};
inline constexpr PanelText menuBarMode{"When on, the window leaves the taskbar and a tray icon appears",
                                       "开启后, 窗口移出任务栏并显示托盘图标"};
inline constexpr PanelText startProbe{"Watches five buttons for ten seconds and logs the first pressed",
                                      "监视五个按键十秒, 记录最先按下的按键"};
inline constexpr PanelText downloadDriver{"Opens the xpad driver's page", "打开 xpad 驱动的页面"};
inline constexpr PanelText mappingRow{"Opens the key picker for this button", "打开此按键的按键选择"};
inline constexpr PanelText noKey{"no key", "无按键"};
inline constexpr PanelText keyPicker{"Choose a key for the button; Escape closes without a change",
                                     "为此按键选择键盘按键; 按 Esc 关闭且不更改"};
inline constexpr PanelText closeSheet{"Close", "关闭"};
inline constexpr PanelText closeSheetDescription{"Closes the key picker without changing the key",
                                                 "关闭按键选择, 不更改按键"};
inline constexpr PanelText currentKey{"The key mapped now", "当前映射的按键"};
inline constexpr PanelText tapMode{"The chosen key is tapped once per press", "每次按下, 所选按键点按一次"};
inline constexpr PanelText holdMode{"The chosen key is held down while the button is",
                                    "按住手柄按键时, 所选按键保持按下"};
inline constexpr PanelText modifier{"Pressed together with the chosen key; click again to leave it out",
                                    "与所选按键一起按下; 再次点击取消"};
inline constexpr PanelText mouseButton{"Maps the button to this mouse button", "将此按键映射到这个鼠标按键"};
inline constexpr PanelText held{"held", "按住"};  // after a row's key: ", held"
inline constexpr PanelText windowScrollBar{"Window content", "窗口内容"};
inline constexpr PanelText keysScrollBar{"Keys", "按键"};
}  // namespace Accessible

}  // namespace PanelTexts
