#pragma once

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/FakeControllers.h"
#include "support/FakeFileSystemProbe.h"
#include "support/FakeHotkeyService.h"
#include "support/FakeInputOutput.h"
#include "support/FakeStatusItemService.h"
#include "support/ManagerParts.h"
#include "support/TestSupport.h"
#include "system/HotkeyManager.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"
#include "ui/ContentViewModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// The program's objects wired as ZandrelApp wires them, over fakes of the platform: settings in a scratch
// file for the mapping store and the interface language (English at the start), fake controllers, output,
// driver files, hot key and status area, and the real keyboard simulator, managers, mapping store and
// window state. No window: WindowFixture adds one. Main thread only.
class ObjectGraphFixture : public ::testing::Test {
protected:
    // Connects a controller and waits until the manager has attached it.
    std::shared_ptr<FakeController> connectController(const QString& name = QStringLiteral("Pad"),
                                                      const QString& category = QStringLiteral("Xbox One"),
                                                      bool extended = true) {
        auto controller = std::make_shared<FakeController>(name, category, extended);
        controllers.connect(controller);
        EXPECT_TRUE(testing_support::waitUntil([this] { return manager.isControllerConnected(); }));
        testing_support::processEventsFor(std::chrono::milliseconds(20));
        return controller;
    }
    void disconnectController(const std::shared_ptr<FakeController>& controller) {
        controllers.disconnect(controller);
        EXPECT_TRUE(testing_support::waitUntil([this] { return !manager.isControllerConnected(); }));
    }
    // Presses and releases `button`, then waits until the manager reports it as the last one pressed.
    bool pressButton(FakeController& controller, GamepadButton button) {
        controller.profile()->setPressed(button, true);
        controller.profile()->setPressed(button, false);
        return testing_support::waitUntil([&] { return manager.lastButtonPressed() == button; });
    }
    // Grants or denies the input permission and waits until the manager has checked it again.
    void setPermission(bool granted) {
        output.trusted = granted;
        manager.checkAccessibilityPermission();
        EXPECT_TRUE(
            testing_support::waitUntil([&] { return manager.hasAccessibilityPermission() == granted; }));
    }
    // How many lines of the manager's event log end with `message`.
    int logCount(const QString& message) {
        testing_support::processEventsFor(std::chrono::milliseconds(10));
        int count = 0;
        for (const QString& line : manager.debugLogs()) {
            count += line.endsWith(message) ? 1 : 0;
        }
        return count;
    }

    testing_support::ScratchSettings scratch;
    QSettingsStore settings{scratch.filePath()};
    LocalizationManager localization{settings};
    FakeControllerServices controllers;
    FakeInputOutput output;
    FakeFileSystemProbe files;
    const testing_support::ManagerParts managerParts{controllers, files, localization};
    const std::unique_ptr<KeyboardSimulator> keyboardOwned = managerParts.makeKeyboard(output);
    KeyboardSimulator& keyboard = *keyboardOwned;
    FakeHotkeyService hotkeys;
    HotkeyManager hotkeyManager{hotkeys};
    FakeStatusItemService statusArea;
    MenuBarActionHandler menuBarActions;
    MenuBarManager menuBar{statusArea, menuBarActions};
    const std::unique_ptr<GameControllerManager> managerOwned = managerParts.makeManager(keyboard);
    GameControllerManager& manager = *managerOwned;
    MappingStore store{settings};
    int quits = 0;  // the status menu's Quit
    ContentViewModel model{{manager, store, keyboard, hotkeyManager, menuBar, [this] { ++quits; }}};
};
