// The program's press latency: a virtual SDL controller's button set -> key-down received by another X
// client, through the program's own pieces (SDL backend, controller manager with mapping on, dispatch,
// the keyboard simulator's output thread, XTest). Compare with bench_latency_floor, whose SDL loop waits
// the same way. Also "ours_dispatch": press -> the manager's lastButtonPressed change seen on the main
// thread, which is told of a press after its tap has been queued on the SDL thread.
#include "LatencySamples.h"
#include "PressDriver.h"
#include "ProgramPipeline.h"
#include "controller/GameControllerManager.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/XKeyReceiver.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// When the main thread saw each press dispatched (the manager's lastButtonPressed change, queued by the
// dispatch). Written on the main thread, read by the driver.
class DispatchTimes {
public:
    void add(Clock::time_point at) {
        std::lock_guard lock(m_mutex);
        m_times.push_back(at);
    }
    std::optional<Clock::time_point> at(std::size_t index) const {
        std::lock_guard lock(m_mutex);
        return index < m_times.size() ? std::optional(m_times[index]) : std::nullopt;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;  // guarded by m_mutex
};

}  // namespace

int main(int argc, char** argv) {
    int presses = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--presses=", 10) == 0) {
            presses = std::atoi(argv[i] + 10);
        }
    }
    QCoreApplication application(argc, argv);
    XKeyReceiver receiver;
    ProgramPipeline pipeline;
    if (!receiver.isOpen() || !pipeline.hasXTest()) {
        std::fprintf(stderr, "latency_pipeline: needs an X display with XTEST\n");
        return 1;
    }
    auto pad =
        SdlVirtualPad::attach(pipeline.controllers(), {0x045e, 0x02ea, QStringLiteral("Bench pad"), true});
    if (!pad) {
        std::fprintf(stderr, "latency_pipeline: no virtual controller\n");
        return 1;
    }
    QTimer attached;
    bool ok = false;
    LatencySamples samples;
    LatencySamples dispatchSamples;
    DispatchTimes dispatched;
    QObject::connect(&pipeline.manager(), &GameControllerManager::lastButtonPressedChanged,
                     [&] { dispatched.add(Clock::now()); });
    std::thread driver;
    // The driver's end reaches the main thread through an atomic that this timer reads, a hand-over
    // ThreadSanitizer can see (Qt's own queue it cannot).
    std::atomic<bool> finished{false};
    QObject::connect(&attached, &QTimer::timeout, [&] {
        if (finished) {
            application.quit();
            return;
        }
        if (!pipeline.manager().isControllerConnected() || driver.joinable()) {
            return;
        }
        driver = std::thread([&] {
            // A is mapped to space; its tap holds the key 50 ms, and the next press starts after the key-up.
            const PressDriver driver{
                .setButton = [&](bool pressed) { pad->setButton(GamepadButton::buttonA, pressed); },
                .pressed =
                    [&](std::size_t index, Clock::time_point pressed) {
                        if (const auto at = dispatched.at(index)) {
                            dispatchSamples.add(*at - pressed);
                        }
                    },
            };
            ok = driver.run(receiver, presses, samples);
            finished = true;
        });
    });
    attached.start(10);
    application.exec();
    driver.join();
    if (!ok) {
        std::fprintf(stderr, "latency_pipeline: a key event did not arrive\n");
        return 1;
    }
    samples.printFigures("ours");
    dispatchSamples.printFigures("ours_dispatch");
    return 0;
}
