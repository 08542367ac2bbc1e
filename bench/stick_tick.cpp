// The stick timer's period as another X client sees it: with the left stick held to the right, every tick
// moves the pointer, and the receiver stamps each motion event. The intervals between motions are the
// tick periods, delivery included. --floor ticks a bare thread (sleep_until every 16 ms, one XTest
// relative move per tick) instead, for the same measurement without the program.
// A benchmark tool, not part of the program, so the floor talks to Xlib directly.
#include "LatencySamples.h"
#include "ProgramPipeline.h"
#include "controller/GameControllerManager.h"
#include "output/JoystickMouseController.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/XKeyReceiver.h"

#include <QCoreApplication>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using Type = XKeyReceiver::Type;

// Waits for `ticks` motions after the first and records the intervals between them.
bool collectIntervals(XKeyReceiver& receiver, int ticks, LatencySamples& samples) {
    if (!receiver.waitForEvents(Type::motion, static_cast<std::size_t>(ticks) + 1,
                                std::chrono::milliseconds(ticks * 16 * 3 + 5000))) {
        return false;
    }
    const auto motions = receiver.events(Type::motion);
    for (int i = 1; i <= ticks; ++i) {
        samples.add(motions[i].at - motions[i - 1].at);
    }
    return true;
}

bool runFloor(XKeyReceiver& receiver, int ticks, LatencySamples& samples) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        auto next = std::chrono::steady_clock::now();
        while (!stop) {
            next += std::chrono::milliseconds(16);
            std::this_thread::sleep_until(next);
            XTestFakeRelativeMotionEvent(display, 2, 0, CurrentTime);
            XFlush(display);
        }
    });
    const bool ok = collectIntervals(receiver, ticks, samples);
    stop = true;
    ticker.join();
    XCloseDisplay(display);
    return ok;
}

bool runProgram(QCoreApplication& application, XKeyReceiver& receiver, int ticks, LatencySamples& samples) {
    ProgramPipeline pipeline;
    auto pad =
        SdlVirtualPad::attach(pipeline.controllers(), {0x045e, 0x02ea, QStringLiteral("Bench pad"), true});
    if (!pipeline.hasXTest() || !pad) {
        return false;
    }
    JoystickMouseController& stick = pipeline.manager().joystickMouseController();
    bool ok = false;
    std::thread collector;
    QTimer attached;
    // The driver's end reaches the main thread through an atomic that this timer reads, a hand-over
    // ThreadSanitizer can see (Qt's own queue it cannot).
    std::atomic<bool> finished{false};
    QObject::connect(&attached, &QTimer::timeout, [&] {
        if (finished) {
            application.quit();
            return;
        }
        if (!pipeline.manager().isControllerConnected() || collector.joinable()) {
            return;
        }
        // Two pixels a tick: about 950 ticks from the left edge to the right one.
        stick.setMouseSensitivity(2.0f);
        pad->setLeftStick(1.0f, 0.0f);
        receiver.clear();
        stick.setEnabled(true);
        stick.start();
        collector = std::thread([&] {
            ok = collectIntervals(receiver, ticks, samples);
            finished = true;
        });
    });
    attached.start(10);
    application.exec();
    collector.join();
    stick.stop();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int ticks = 900;
    bool floor = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--floor") == 0) {
            floor = true;
        } else if (std::strncmp(argv[i], "--ticks=", 8) == 0) {
            ticks = std::atoi(argv[i] + 8);
        }
    }
    QCoreApplication application(argc, argv);
    XKeyReceiver receiver;
    if (!receiver.isOpen()) {
        std::fprintf(stderr, "stick_tick: %s\n", receiver.error().c_str());
        return 1;
    }
    receiver.warpPointer({0, receiver.screenSize().y / 2});
    receiver.settle();
    receiver.clear();
    LatencySamples samples;
    if (!(floor ? runFloor(receiver, ticks, samples) : runProgram(application, receiver, ticks, samples))) {
        std::fprintf(stderr, "stick_tick: the pointer did not move\n");
        return 1;
    }
    const std::string name = floor ? "tick_floor" : "tick";
    printFigure(name + ".p50", samples.quantileMs(0.5), "ms");
    printFigure(name + ".p99", samples.quantileMs(0.99), "ms");
    printFigure(name + ".count", static_cast<double>(samples.count()), "ticks");
    return 0;
}
