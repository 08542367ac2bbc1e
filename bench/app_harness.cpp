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
//   --presses=n  the press latency of the program as users run it (implies --pad --mapping): with the
//                window shown and repainting each press, A (mapped to space) pressed n times from a
//                driver thread, each key-down received by another X client (XKeyReceiver); prints the
//                figures NAME.p50, .p99, .max and .count, then quits
//   --name=NAME  the figures' name (default "app")
//   --hold       with --presses: A mapped to a HOLD of space (through the mapping store, put back as it
//                was before the program quits); also prints the release -> key-up figures as NAME_up.*
#include "LatencySamples.h"
#include "PressDriver.h"
#include "app/SingleInstance.h"
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "store/MappingStore.h"
#include "support/XKeyReceiver.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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
    bool pad = false, mapping = false, stick = false, menuBar = false, pressOnInput = false, hold = false;
    int presses = 0;
    std::string name = "app";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--presses=", 10) == 0) {
            presses = std::atoi(argv[i] + 10);
            pad = mapping = presses > 0;
        } else if (std::strncmp(argv[i], "--name=", 7) == 0) {
            name = argv[i] + 7;
        }
        pad = pad || std::strcmp(argv[i], "--pad") == 0;
        mapping = mapping || std::strcmp(argv[i], "--mapping") == 0;
        stick = stick || std::strcmp(argv[i], "--stick") == 0;
        menuBar = menuBar || std::strcmp(argv[i], "--menu-bar") == 0;
        pressOnInput = pressOnInput || std::strcmp(argv[i], "--press-on-input") == 0;
        hold = hold || std::strcmp(argv[i], "--hold") == 0;
    }
    const SingleInstance instance;
    if (!instance.isFirst()) {
        return instance.handOverToFirst({});
    }
    // Made before the window, so its own full-screen window does not cover the program's.
    std::unique_ptr<XKeyReceiver> receiver;
    if (presses > 0) {
        receiver = std::make_unique<XKeyReceiver>();
        if (!receiver->isOpen()) {
            std::fprintf(stderr, "bench_app: %s\n", receiver->error().c_str());
            return 1;
        }
    }
    ZandrelApp app;
    MainWindow& window = app.window();
    std::unique_ptr<SdlVirtualPad> virtualPad;
    if (pad) {
        virtualPad = SdlVirtualPad::attach(app.controllerServices(),
                                           {0x045e, 0x02ea, QStringLiteral("Xbox One S Controller"), true});
    }
    // The latency run: on a thread of its own, so the main thread is free for the program's work. Its end
    // reaches the main thread through an atomic that a timer reads.
    LatencySamples samples;
    LatencySamples releases;
    std::thread driver;
    std::atomic<bool> finished{false};
    bool measured = false;
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (finished) {
            QCoreApplication::quit();
        }
    });
    const auto startDriver = [&] {
        receiver->focus();
        driver = std::thread([&] {
            const PressDriver press{
                .setButton = [&](bool pressed) { virtualPad->setButton(GamepadButton::buttonA, pressed); },
                .releases = hold ? &releases : nullptr};
            measured = press.run(*receiver, presses, samples);
            finished = true;
        });
        finish.start(10);
    };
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
        if (presses > 0) {
            startDriver();
        }
    });
    switches.start(10);
    // The hold run changes the stored mapping of A (the scratch home's); the runs after it find the tap.
    MappingStore& store = window.contentView()->mappingStore();
    const std::optional<MappingAction> mappedBefore = store.action(GamepadButton::buttonA);
    if (hold && presses > 0) {
        store.updateMapping(GamepadButton::buttonA,
                            MappingAction{KeyboardKey::space, {}, MappingBehavior::hold});
    }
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
    const int status = app.run();
    if (hold && presses > 0) {
        if (mappedBefore) {
            store.updateMapping(GamepadButton::buttonA, *mappedBefore);
        } else {
            store.removeMapping(GamepadButton::buttonA);
        }
    }
    if (!driver.joinable()) {
        return status;
    }
    driver.join();
    if (!measured) {
        std::fprintf(stderr, "bench_app: a key event did not arrive\n");
        return 1;
    }
    samples.printFigures(name);
    if (hold) {
        releases.printFigures(name + "_up");
    }
    return status;
}
