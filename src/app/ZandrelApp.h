#pragma once

#include "app/ControlService.h"
#include "app/DesktopSession.h"
#include "app/DisplayLoss.h"
#include "app/OutputSwitchOver.h"
#include "app/StartOptions.h"
#include "app/StartupTrace.h"
#include "app/TerminationSignals.h"
#include "controller/GameControllerManager.h"
#include "interfaces/ControllerServices.h"
#include "interfaces/HotkeyService.h"
#include "interfaces/InputOutput.h"
#include "interfaces/StatusItemService.h"
#include "model/LocalizationManager.h"
#include "output/HeldOutput.h"
#include "output/HeldRecorder.h"
#include "output/KeyboardSimulator.h"
#include "platform/qt/QSettingsStore.h"
#include "platform/qt/QtFileSystemProbe.h"
#include "store/MappingStore.h"
#include "system/HotkeyManager.h"
#include "system/MenuBarActionHandler.h"
#include "system/MenuBarManager.h"
#include "system/UinputSetup.h"
#include "ui/ContentViewModel.h"

#include <memory>

class KeyValueStore;
class MainWindow;

// The composition root: the user's settings, the interface language, the controller, output, hot-key and
// status-area backends, the keyboard simulator, the hot-key and menu-bar managers, the controller manager,
// the mapping store, the window's state and the one window, each made once and handed by reference to
// what needs it. The members are destroyed in reverse order: the window and its panels first, then the
// window's state, the store and the controller manager, then the other managers, then the signals'
// release (which first brings the keyboard to rest: the queued taps dropped, the tap in progress completed,
// the holds ended, a second signal meanwhile still letting go of it all), the keyboard simulator and the
// output backend (which destroys its virtual device), and SDL last. While the output is not uinput, the
// program watches /dev/uinput and switches the output to it once it is writable (OutputSwitchOver). The
// control interface on the session bus is made last and goes first. Main thread.
//
// One instance per session is the caller's to ensure (SingleInstance, before this is made): making it
// opens the controllers, the output device and the hot key.
class ZandrelApp {
public:
    explicit ZandrelApp(StartOptions options = {});
    ~ZandrelApp();
    ZandrelApp(const ZandrelApp&) = delete;
    ZandrelApp& operator=(const ZandrelApp&) = delete;

    // Enters the modes the start options ask for, shows the window and runs the event loop until Quit
    // (from the window, the tray menu or the control interface), closing the window, SIGTERM, SIGINT or
    // SIGHUP, or the X display's loss (status 1).
    int run();
    // Runs `zandrel` and destroys it; returns run()'s status. When Qt ends the process from inside the
    // event loop on losing the X display (DisplayLoss), `zandrel` is destroyed first, in the same order,
    // before the exit destroys the process's static objects. Main thread.
    static int runToEnd(std::unique_ptr<ZandrelApp> zandrel);

    MainWindow& window() const { return *m_window; }
    // The controller backend, for attaching virtual pads in tests.
    ControllerServices& controllerServices() const { return *m_controllers; }
    // The interface language and the settings it and the mapping store keep, for tests.
    LocalizationManager& localization() { return m_localization; }
    const KeyValueStore& settings() const { return m_settings; }

    // Where SDL's community mapping database is read from: beside the settings file.
    static QString mappingDatabasePath(const KeyValueStore& settings);

private:
    static void quit();

    const StartOptions m_options;
    TerminationSignals m_signals;
    DisplayLoss m_displayLoss;  // told by the output's and the hot key's X connections, so made before them
    const DesktopSession m_session = currentDesktopSession();
    QSettingsStore m_settings;  // the user's own
    LocalizationManager m_localization;
    startup_trace::Step m_settingsRead{"settings and interface language"};
    std::unique_ptr<ControllerServices> m_controllers;
    HeldOutput m_output;  // on the backend chosen at start, uinput once /dev/uinput is writable
    std::unique_ptr<HeldRecorder> m_heldRecorder;  // what the holds have down; none without a display
    KeyboardSimulator m_keyboard;
    // A second signal or Ctrl-Z lets go of what the keyboard holds, until it has come to rest at the exit.
    SignalRelease m_signalRelease;
    QtFileSystemProbe m_files;
    std::unique_ptr<HotkeyService> m_hotkeyService;
    HotkeyManager m_hotkeyManager;
    // A hold of ours that keeps Ctrl or Alt down would hide the hot key from the X server's match.
    HeldOutput::ModifierWatch m_heldModifiers{
        m_output, [this](KeyModifiers held) { m_hotkeyManager.ownModifiersChanged(held); }};
    std::unique_ptr<StatusItemService> m_statusItems;
    MenuBarActionHandler m_menuBarActions;
    MenuBarManager m_menuBarManager;
    GameControllerManager m_controllerManager;
    UinputSetup m_uinputSetup;  // FIX's set-up
    OutputSwitchOver m_outputSwitchOver;
    MappingStore m_mappingStore;
    ContentViewModel m_model;
    std::unique_ptr<MainWindow> m_window;
    ControlService m_control;
};
