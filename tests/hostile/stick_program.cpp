// The whole program (ZandrelApp, run as bin/zandrel runs it) with an SDL virtual controller whose left stick
// is held deflected and stick control switched on, so that the stick thread moves the pointer through XTest
// on every tick. For tests that end it from outside: a signal, or the X server's death.
#include "app/SingleInstance.h"
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "output/JoystickMouseController.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const SingleInstance instance;
    if (!instance.isFirst()) {
        std::fprintf(stderr, "stick_program: another Zandrel is running\n");
        return 2;
    }
    auto zandrel = std::make_unique<ZandrelApp>();
    auto pad = SdlVirtualPad::attach(zandrel->controllerServices(),
                                     {0x045e, 0x02ea, QStringLiteral("Stick Program Pad"), true});
    if (!pad) {
        std::fprintf(stderr, "stick_program: no virtual controller\n");
        return 2;
    }
    pad->setLeftStick(0.6f, 0.6f);
    zandrel->window().contentView()->controllerManager().joystickMouseController().setEnabled(true);
    return ZandrelApp::runToEnd(std::move(zandrel));
}
