#pragma once

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/FileSystemProbe.h"
#include "platform/HotkeyService.h"
#include "platform/StatusItemService.h"
#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/FakeControllers.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"
#include "system/HotkeyManager.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"
#include "ui/ContentViewModel.h"

#include <gtest/gtest.h>

#include <memory>

// No driver files anywhere.
class NoFiles final : public FileSystemProbe {
public:
    bool exists(const QString&) const override { return false; }
};

class NullHotkeyService final : public HotkeyService {
public:
    int registerHotkey(KeyboardKey, std::uint32_t, HotkeyIdentity, std::function<void()>) override {
        return 0;
    }
    void unregisterHotkey() override {}
};

class NullStatusItemService final : public StatusItemService {
public:
    bool isAvailable() const override { return false; }
    std::unique_ptr<StatusItem> createStatusItem(const QString&, const QString&) override { return nullptr; }
    void setShowsInTaskbar(QWidget&, bool) override {}
};

// The window's state over fake controllers and output, with scratch settings for the mapping store and the
// interface language (English at the start).
class PanelTest : public ::testing::Test {
protected:
    // Connects a controller and waits until the manager has attached it.
    std::shared_ptr<FakeController> connectController(const QString& name, const QString& category,
                                                      bool extended = true) {
        auto controller = std::make_shared<FakeController>(name, category, extended);
        controllers.connect(controller);
        testing_support::waitUntil([this] { return manager.isControllerConnected(); });
        testing_support::processEventsFor(std::chrono::milliseconds(20));
        return controller;
    }

    // Presses and releases `button`, then waits until the manager reports it as the last one pressed.
    bool pressButton(FakeController& controller, GamepadButton button) {
        controller.profile()->setPressed(button, true);
        controller.profile()->setPressed(button, false);
        return testing_support::waitUntil([&] { return manager.lastButtonPressed() == button; });
    }

    testing_support::ScratchSettings scratch;
    QSettingsStore settings{scratch.filePath()};
    LocalizationManager localization{settings};
    FakeControllerServices controllers;
    FakeInputOutput output;
    NoFiles files;
    KeyboardSimulator keyboard{output, localization};
    GameControllerManager manager{{controllers, keyboard, output, files, localization}};
    MappingStore store{settings};
    NullHotkeyService hotkeys;
    HotkeyManager hotkeyManager{hotkeys};
    NullStatusItemService statusItems;
    MenuBarActionHandler menuBarActions;
    MenuBarManager menuBar{statusItems, menuBarActions};
    ContentViewModel model{{manager, store, keyboard, hotkeyManager, menuBar, [] {}}};
};
