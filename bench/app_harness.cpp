// The whole program (ZandrelApp) with the switches a user would click, and optionally an SDL virtual
// controller attached, for the idle-CPU and memory benchmarks and for the tests that need a press: the
// real program cannot get a controller on a machine without one. It is the session's one instance as the
// program is (a later start of either hands over to it).
//   --pad        attach a virtual Xbox controller and wait until the manager has it
//   --mapping    click the mapping switch on
//   --stick      click stick control on
//   --menu-bar   click menu-bar mode on
//   --press-on-input  press and release A on the virtual controller for every line read on standard
//                input, one press every 20 ms (the signal tests hold a tap this way; many lines at once
//                are a storm of presses faster than the taps); the lines "down" and "up" instead hold A
//                down and let it go
#include "app/SingleInstance.h"
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstring>

namespace {

void clickOn(MainWindow& window, const char* objectName) {
    if (auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(objectName))) {
        if (!button->isChecked()) {
            button->click();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bool pad = false, mapping = false, stick = false, menuBar = false, pressOnInput = false;
    for (int i = 1; i < argc; ++i) {
        pad = pad || std::strcmp(argv[i], "--pad") == 0;
        mapping = mapping || std::strcmp(argv[i], "--mapping") == 0;
        stick = stick || std::strcmp(argv[i], "--stick") == 0;
        menuBar = menuBar || std::strcmp(argv[i], "--menu-bar") == 0;
        pressOnInput = pressOnInput || std::strcmp(argv[i], "--press-on-input") == 0;
    }
    const SingleInstance instance;
    if (!instance.isFirst()) {
        return instance.handOverToFirst({});
    }
    ZandrelApp app;
    MainWindow& window = app.window();
    std::unique_ptr<SdlVirtualPad> virtualPad;
    if (pad) {
        virtualPad = SdlVirtualPad::attach(app.controllerServices(),
                                           {0x045e, 0x02ea, QStringLiteral("Xbox One S Controller"), true});
    }
    // The switches, once the controller (if any) is attached.
    QTimer switches;
    QObject::connect(&switches, &QTimer::timeout, [&] {
        if (virtualPad && !window.contentView()->controllerManager().isControllerConnected()) {
            return;
        }
        switches.stop();
        if (mapping) {
            clickOn(window, "mappingCheckbox");
        }
        if (stick) {
            clickOn(window, "joystickToggle");
        }
        if (menuBar) {
            clickOn(window, "menuBarCheckbox");
        }
    });
    switches.start(10);
    // Each press is held 10 ms and followed by 10 ms up, so the controller sees every one.
    int pressesWanted = 0;
    QTimer presser;
    presser.setInterval(20);
    const auto pressNext = [&] {
        if (pressesWanted == 0) {
            presser.stop();
            return;
        }
        --pressesWanted;
        virtualPad->setButton(GamepadButton::buttonA, true);
        QTimer::singleShot(10, [&] { virtualPad->setButton(GamepadButton::buttonA, false); });
    };
    QObject::connect(&presser, &QTimer::timeout, pressNext);
    QByteArray lines;  // what has been read of the line in progress
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(pressOnInput && virtualPad);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        lines.append(bytes, static_cast<qsizetype>(got));
        for (qsizetype end = lines.indexOf('\n'); end >= 0; end = lines.indexOf('\n')) {
            const QByteArray line = lines.left(end);
            lines.remove(0, end + 1);
            if (line == "down" || line == "up") {
                virtualPad->setButton(GamepadButton::buttonA, line == "down");
            } else {
                ++pressesWanted;
            }
        }
        if (pressesWanted > 0 && !presser.isActive()) {
            presser.start();
            pressNext();
        }
    });
    return app.run();
}
