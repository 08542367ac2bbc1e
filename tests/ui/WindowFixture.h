#pragma once

#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/qt/QSettingsStore.h"
#include "support/FakeControllers.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"
#include "system/HotkeyManager.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"
#include "ui/ContentView.h"
#include "ui/ContentViewModel.h"
#include "ui/MainWindow.h"
#include "ui/WindowFakes.h"

#include <gtest/gtest.h>

#include <memory>

// The whole window over fake controllers, output, hot key and status area, with scratch settings for the
// mapping store and the interface language (English at the start).
class WindowFixture : public ::testing::Test {
protected:
    ContentView& content() { return *window->contentView(); }
    ContentViewModel& model() { return content().model(); }
    GameControllerManager& manager() { return content().controllerManager(); }
    void setLanguage(AppLanguage language) { localization.setCurrentLanguage(language); }

    template <typename T>
    T* find(const char* name) {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::shared_ptr<FakeController> connectController(const QString& name) {
        auto controller = std::make_shared<FakeController>(name, QStringLiteral("Xbox One"));
        controllers.connect(controller);
        EXPECT_TRUE(testing_support::waitUntil([this] { return manager().isControllerConnected(); }));
        testing_support::processEventsFor(std::chrono::milliseconds(20));
        return controller;
    }
    void disconnectController(const std::shared_ptr<FakeController>& controller) {
        controllers.disconnect(controller);
        EXPECT_TRUE(testing_support::waitUntil([this] { return !manager().isControllerConnected(); }));
    }
    void press(FakeController& controller, GamepadButton button) {
        controller.profile()->setPressed(button, true);
        controller.profile()->setPressed(button, false);
        EXPECT_TRUE(testing_support::waitUntil([&] { return manager().lastButtonPressed() == button; }));
    }
    void setPermission(bool granted) {
        output.trusted = granted;
        manager().checkAccessibilityPermission();
        EXPECT_TRUE(
            testing_support::waitUntil([&] { return manager().hasAccessibilityPermission() == granted; }));
    }

    testing_support::ScratchSettings scratch;
    QSettingsStore settings{scratch.filePath()};
    LocalizationManager localization{settings};
    FakeControllerServices controllers;
    FakeInputOutput output;
    NoDriverFiles files;
    KeyboardSimulator keyboard{output, localization};
    RecordingHotkeyService hotkeys;
    HotkeyManager hotkeyManager{hotkeys};
    RecordingStatusItemService statusArea;
    MenuBarActionHandler menuActions;
    MenuBarManager menuBar{statusArea, menuActions};
    RecordingUrlOpener urls;
    int quits = 0;
    std::unique_ptr<MainWindow> window =
        std::make_unique<MainWindow>(new ContentView({{controllers, keyboard, output, files, localization},
                                                      settings,
                                                      keyboard,
                                                      hotkeyManager,
                                                      menuBar,
                                                      localization,
                                                      [this] { ++quits; },
                                                      urls.opener()}),
                                     localization);
};
