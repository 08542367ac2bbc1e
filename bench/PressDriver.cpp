#include "PressDriver.h"

#include "support/XKeyReceiver.h"

#include <random>
#include <thread>

bool PressDriver::run(XKeyReceiver& receiver, int presses, LatencySamples& samples) const {
    using Clock = std::chrono::steady_clock;
    using Type = XKeyReceiver::Type;
    constexpr int kWarmUp = 20;
    constexpr std::chrono::seconds kTimeout{2};
    const std::size_t downBefore = receiver.events(Type::keyPress).size();
    const std::size_t upBefore = receiver.events(Type::keyRelease).size();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gapUs(1000, 3000);
    for (int i = 0; i < presses + kWarmUp; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        std::this_thread::sleep_for(std::chrono::microseconds(gapUs(random)));
        const Clock::time_point down = Clock::now();
        setButton(true);
        if (!receiver.waitForEvents(Type::keyPress, downBefore + n + 1, kTimeout)) {
            return false;
        }
        if (i >= kWarmUp) {
            samples.add(receiver.events(Type::keyPress)[downBefore + n].at - down);
            if (pressed) {
                pressed(n, down);
            }
        }
        const Clock::time_point up = Clock::now();
        setButton(false);
        if (!receiver.waitForEvents(Type::keyRelease, upBefore + n + 1, kTimeout)) {
            return false;
        }
        if (releases && i >= kWarmUp) {
            releases->add(receiver.events(Type::keyRelease)[upBefore + n].at - up);
        }
        std::this_thread::sleep_for(afterUp);
    }
    return true;
}
