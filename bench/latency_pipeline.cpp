// The program's press latency: a virtual SDL controller's button set -> key-down received by another X
// client, through the program's own pieces (SDL backend, controller manager with mapping on, dispatch,
// the keyboard simulator's output thread, XTest). Compare with bench_latency_floor, whose SDL loop waits
// the same way. Also split at the dispatch: "ours_dispatch" is press -> the manager's dispatch seen on the
// main thread (SDL thread and hand-over), the rest is the output thread, XTest and the X server.
#include "LatencySamples.h"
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
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Type = XKeyReceiver::Type;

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

// The driver: presses and releases A (mapped to space) and waits for each key-down and key-up.
// Runs on a thread of its own so the main thread is free for the program's queued work.
bool drive(SdlVirtualPad& pad, XKeyReceiver& receiver, const DispatchTimes& dispatched, int presses,
           LatencySamples& samples, LatencySamples& dispatchSamples) {
    constexpr int kWarmUp = 20;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gapUs(1000, 3000);
    for (int i = 0; i < presses + kWarmUp; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(gapUs(random)));
        const Clock::time_point pressed = Clock::now();
        pad.setButton(GamepadButton::buttonA, true);
        if (!receiver.waitForEvents(Type::keyPress, i + 1, std::chrono::seconds(2))) {
            return false;
        }
        if (i >= kWarmUp) {
            samples.add(receiver.events(Type::keyPress)[i].at - pressed);
            if (const auto at = dispatched.at(static_cast<std::size_t>(i))) {
                dispatchSamples.add(*at - pressed);
            }
        }
        pad.setButton(GamepadButton::buttonA, false);
        // The tap holds the key 50 ms; the next press starts after its key-up.
        if (!receiver.waitForEvents(Type::keyRelease, i + 1, std::chrono::seconds(2))) {
            return false;
        }
    }
    return true;
}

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
            ok = drive(*pad, receiver, dispatched, presses, samples, dispatchSamples);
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
