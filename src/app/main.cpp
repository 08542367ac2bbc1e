#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/SingleInstance.h"
#include "app/WindowlessCommand.h"
#include "app/ZandrelApp.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

int main(int argc, char** argv) {
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (commandLine.request != CommandLine::Request::start) {
        // Only a start opens a window: everything else is answered without a display.
        QCoreApplication application(argc, argv);
        return runWindowlessCommand(commandLine);
    }
    if (!checkDisplayBeforeStart()) {
        return 1;
    }
    QApplication application(argc, argv);
    // One Zandrel per session: a later start hands over to the first before it opens anything.
    const SingleInstance instance;
    if (!instance.isFirst()) {
        return instance.handOverToFirst(commandLine.startOptions);
    }
    return ZandrelApp::runToEnd(std::make_unique<ZandrelApp>(commandLine.startOptions));
}
