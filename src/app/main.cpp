#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/SingleInstance.h"
#include "app/StartupTrace.h"
#include "app/WindowlessCommand.h"
#include "app/ZandrelApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <memory>

int main(int argc, char** argv) {
    startup_trace::begin();
    // Without XDG_RUNTIME_DIR, Qt warns at every look-up of the runtime folder: looked up once here, its
    // fallback is this process's XDG_RUNTIME_DIR from now on, and the warning comes once.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR",
                QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    }
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (commandLine.request != CommandLine::Request::start) {
        // Only a start opens a window: everything else is answered without a display.
        QCoreApplication application(argc, argv);
        return runWindowlessCommand(commandLine);
    }
    DisplayCheck display;
    if (!display.hasDisplay()) {
        return 1;
    }
    QApplication application(argc, argv);
    display.release();
    startup_trace::step("Qt application");
    // One Zandrel per session: a later start hands over to the first before it opens anything.
    const SingleInstance instance;
    startup_trace::step("single instance");
    if (!instance.isFirst()) {
        return instance.handOverToFirst(commandLine.startOptions);
    }
    return ZandrelApp::runToEnd(std::make_unique<ZandrelApp>(commandLine.startOptions));
}
