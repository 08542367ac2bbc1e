#include "app/ZandrelApp.h"

#include "app/AppMessages.h"
#include "app/HotkeyChoice.h"
#include "app/InputOutputChoice.h"
#include "app/StartupTrace.h"
#include "common/ApplicationId.h"
#include "common/PrintLine.h"
#include "common/ProcessStart.h"
#include "interfaces/KeyValueStore.h"
#include "output/LeftoverHolds.h"
#include "platform/qt/QtStatusItemService.h"
#include "platform/sdl/SdlControllerServices.h"
#include "resources/InstalledFiles.h"
#include "ui/AfterFirstFrame.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <unistd.h>

namespace {

const QString kUinputPath = QStringLiteral("/dev/uinput");

// Lets go of what a killed Zandrel left held on this display, then keeps the record of this one's holds.
std::unique_ptr<HeldRecorder> startHeldRecord() {
    const std::optional<HeldRecordFile> file = HeldRecordFile::forThisSession();
    if (!file) {
        return nullptr;
    }
    releaseLeftoverHolds(*file, LeftoverRequest::atStart, &openStuckInputRelease);
    const pid_t pid = getpid();
    return std::make_unique<HeldRecorder>(*file, HeldRecord::Owner{pid, processStartTime(pid).value_or(0)});
}

}  // namespace

ZandrelApp::ZandrelApp(StartOptions options)
    : m_options(options),
      m_signals([](int signalNumber) {
          printLine(app_messages::signalReceived(TerminationSignals::signalName(signalNumber)));
          quit();
      }),
      m_localization(m_settings),
      m_controllers(startup_trace::timed(
          "SDL and the device scan",
          [this] { return createSdlControllerServices(mappingDatabasePath(m_settings)); })),
      m_output(startup_trace::timed(
          "output backend",
          [this] { return chooseInputOutput(m_session, [this] { m_displayLoss.report(); }); })),
      m_heldRecorder(startHeldRecord()),
      m_keyboard(m_output, m_localization),
      m_signalRelease(
          m_signals, [this](const std::function<void()>& then) { m_output.releaseAllThen(then); },
          [this] {
              // Everything that presses is gone by now: the keyboard comes to rest under the release.
              m_keyboard.dropPendingTaps();
              m_keyboard.waitUntilIdle();
              m_keyboard.endAllHolds();
          }),
      m_hotkeyService(startup_trace::timed("hot-key backend",
                                           [this] {
                                               return chooseHotkeyService(m_session, m_localization,
                                                                          [this] { m_displayLoss.report(); });
                                           })),
      m_hotkeyManager(*m_hotkeyService),
      m_statusItems(createQtStatusItemService()),
      m_menuBarManager(*m_statusItems, m_menuBarActions),
      m_controllerManager({*m_controllers, m_keyboard, m_output, m_files, m_localization}),
      m_uinputSetup({installed_files::uinputSetupHelper(), kUinputPath}),
      m_outputSwitchOver({m_output, kUinputPath,
                          [this](QString* detail) {
                              return createSessionUinputOutput(
                                  m_session, kUinputPath, [this] { m_displayLoss.report(); }, detail);
                          },
                          [this] { m_controllerManager.checkAccessibilityPermission(); }}),
      m_mappingStore(m_settings),
      m_model({m_controllerManager, m_mappingStore, m_keyboard, m_hotkeyManager, m_menuBarManager,
               &ZandrelApp::quit}),
      m_control(m_model, m_controllerManager) {
    if (m_heldRecorder) {
        m_output.recordLastingWith([recorder = m_heldRecorder.get()](const std::vector<OutputTarget>& held) {
            recorder->update(held);
        });
    }
    startup_trace::step("managers, store and control interface");
    // The desktop entry's name: the Wayland app id, and how desktops match the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZANDREL_APP_ID));
    // Closing the window ends the program through the same orderly exit as Quit, unless menu-bar mode keeps
    // it in the status area (ContentViewModel::windowDidClose); nothing else does.
    QApplication::setQuitOnLastWindowClosed(false);
    m_window = std::make_unique<MainWindow>(
        new ContentView({m_model, m_localization, desktopUrlOpener(), &m_uinputSetup}), m_localization);
    m_menuBarManager.setWindow(m_window.get());
    QObject::connect(m_window.get(), &MainWindow::closed, &m_model, &ContentViewModel::windowDidClose);
    QObject::connect(&m_model, &ContentViewModel::windowShowRequested, m_window.get(), &MainWindow::present);
    m_outputSwitchOver.start();
    startup_trace::step("window and panels");
}

ZandrelApp::~ZandrelApp() = default;

int ZandrelApp::run() {
    installed_files::reportMissing();
    startup_trace::step("installed files checked");
    // Before the window is shown, so that it is mapped out of the task bar from the start.
    if (m_options.menuBarMode) {
        m_model.setMenuBarMode(true);
        startup_trace::step("menu-bar mode (the tray host check)");
    }
    m_window->show();
    startup_trace::step("window shown");
    afterFirstFrame(*m_window, [] { startup_trace::step("first frame"); });
    return QApplication::exec();
}

int ZandrelApp::runToEnd(std::unique_ptr<ZandrelApp> zandrel) {
    zandrel->m_displayLoss.setEndInOrder([&zandrel] { zandrel.reset(); });
    const int status = zandrel->run();
    zandrel->m_displayLoss.setEndInOrder({});
    zandrel.reset();
    return status;
}

QString ZandrelApp::mappingDatabasePath(const KeyValueStore& settings) {
    return QFileInfo(settings.location()).absoluteDir().filePath(QStringLiteral("gamecontrollerdb.txt"));
}

void ZandrelApp::quit() {
    QCoreApplication::quit();
}
