// The program's press road under load, on a real X server: SDL virtual pads, the controller manager with
// mapping on, the keyboard simulator's output thread, XTest, and a separate X client that receives the
// keys. Counts come from the environment so that the long runs (10 000 presses, 500 plug cycles) and the
// short ones the sanitizer builds run share one test.
#include "ProgramPipeline.h"
#include "controller/GameControllerManager.h"
#include "interfaces/ControllerServices.h"
#include "output/KeyboardSimulator.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>

// Last: Xlib's macros would clash with the headers above.
#include <X11/keysym.h>

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::waitUntil;
using Type = XKeyReceiver::Type;

namespace {

struct MappedButton {
    GamepadButton button;
    unsigned long keysym;  // of the default mapping's key
};
constexpr MappedButton kMapped[] = {
    {GamepadButton::buttonA, XK_space},  {GamepadButton::buttonB, XK_Escape},
    {GamepadButton::buttonX, XK_Return}, {GamepadButton::buttonY, XK_Tab},
    {GamepadButton::dpadUp, XK_Up},      {GamepadButton::dpadDown, XK_Down},
    {GamepadButton::dpadLeft, XK_Left},  {GamepadButton::dpadRight, XK_Right},
};

int countFromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

std::vector<XKeyReceiver::Event> keyEvents(const XKeyReceiver& receiver) {
    std::vector<XKeyReceiver::Event> keys;
    for (const XKeyReceiver::Event& event : receiver.events()) {
        if (event.type == Type::keyPress || event.type == Type::keyRelease) {
            keys.push_back(event);
        }
    }
    return keys;
}

// Exactly one key-down and then one key-up per press, in the order pressed; so none is left down.
void expectOneTapPerPress(const XKeyReceiver& receiver, const std::vector<unsigned long>& pressed) {
    const auto keys = keyEvents(receiver);
    ASSERT_EQ(keys.size(), 2 * pressed.size());
    for (std::size_t i = 0; i < pressed.size(); ++i) {
        const XKeyReceiver::Event& down = keys[2 * i];
        const XKeyReceiver::Event& up = keys[2 * i + 1];
        ASSERT_TRUE(down.type == Type::keyPress && down.keysym == pressed[i] && up.type == Type::keyRelease &&
                    up.keysym == pressed[i])
            << "press " << i << " of " << pressed.size() << ": expected keysym " << pressed[i] << ", got "
            << (down.type == Type::keyPress ? "down " : "up ") << down.keysym << " then "
            << (up.type == Type::keyPress ? "down " : "up ") << up.keysym;
    }
}

// Bytes the allocator has handed out and not had back (0 under AddressSanitizer, whose allocator this
// does not see; LeakSanitizer checks that build instead).
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

class PipelineStress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        ASSERT_TRUE(pipeline.hasXTest()) << "no X display with XTEST";
        receiver.settle();
        receiver.clear();
    }

    std::unique_ptr<SdlVirtualPad> attachPad(int serial) {
        return SdlVirtualPad::attach(pipeline.controllers(),
                                     {0x045e, 0x02ea, QStringLiteral("Stress pad %1").arg(serial), true});
    }

    // Presses and releases `button` with a short hold, and returns the key that should arrive.
    unsigned long tap(SdlVirtualPad& pad, const MappedButton& mapped, std::chrono::milliseconds hold) {
        pad.setButton(mapped.button, true);
        processEventsFor(hold);
        pad.setButton(mapped.button, false);
        return mapped.keysym;
    }

    XKeyReceiver receiver;
    ProgramPipeline pipeline;
    GameControllerManager& manager = pipeline.manager();
};

}  // namespace

TEST_F(PipelineStress, EveryPressIsOneKeyDownAndOneKeyUpInOrder) {
    const int presses = countFromEnvironment("ZANDREL_STRESS_PRESSES", 300);
    auto pad = attachPad(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manager.isControllerConnected() && manager.isExtendedGamepad(); }, 10s));

    std::mt19937 random(11);
    std::vector<unsigned long> pressed;
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < presses; ++i) {
        // At most 20 presses a second, each held 5 to 30 ms; taps may still queue behind each other. A tap
        // lasts 50 ms and a little more, so thousands of presses at exactly 20 a second would fall further
        // behind than the second of taps the output keeps: the gaps are 55 to 65 ms (a loaded machine wakes
        // the output late by a few ms a tap), and a press the test's own thread made late does not bring the
        // next one sooner.
        next =
            std::max(next + std::chrono::milliseconds(55 + random() % 11), std::chrono::steady_clock::now());
        const MappedButton& mapped = kMapped[random() % std::size(kMapped)];
        pressed.push_back(tap(*pad, mapped, std::chrono::milliseconds(5 + random() % 26)));
        waitUntil([&] { return std::chrono::steady_clock::now() >= next; }, 1s);
    }
    ASSERT_TRUE(receiver.waitForEvents(Type::keyRelease, pressed.size(), 60s))
        << receiver.events(Type::keyRelease).size() << " key-ups of " << pressed.size();
    receiver.settle(300ms);
    expectOneTapPerPress(receiver, pressed);
}

TEST_F(PipelineStress, ControllersComeAndGoWhilePressesContinue) {
    const int cycles = countFromEnvironment("ZANDREL_STRESS_CYCLES", 30);
    // The model of what the manager should do: a connect attaches the new controller; a disconnect of
    // the attached one attaches the first that remains (in connect order), or none.
    struct Plugged {
        int serial;
        std::unique_ptr<SdlVirtualPad> pad;
    };
    std::deque<Plugged> plugged;
    int current = -1;
    int serial = 0;
    const auto expectAttached = [&](const char* step, int cycle) {
        const QString name = current >= 0 ? QStringLiteral("Stress pad %1").arg(current) : QString();
        ASSERT_TRUE(waitUntil(
            [&] {
                return manager.isControllerConnected() == (current >= 0) &&
                       manager.connectedControllerName() == name;
            },
            5s))
            << step << " in cycle " << cycle << ": expected \"" << name.toStdString() << "\", manager has \""
            << manager.connectedControllerName().toStdString() << "\"";
    };
    const auto plug = [&](int cycle) {
        plugged.push_back({serial, attachPad(serial)});
        ASSERT_NE(plugged.back().pad, nullptr);
        current = serial++;
        expectAttached("connect", cycle);
    };
    const auto unplug = [&](std::size_t index, int cycle) {
        const int gone = plugged[index].serial;
        plugged[index].pad->detach();
        plugged.erase(plugged.begin() + static_cast<std::ptrdiff_t>(index));
        if (gone == current) {
            current = plugged.empty() ? -1 : plugged.front().serial;
        }
        expectAttached("disconnect", cycle);
    };
    const auto currentPad = [&]() -> SdlVirtualPad* {
        for (Plugged& p : plugged) {
            if (p.serial == current) {
                return p.pad.get();
            }
        }
        return nullptr;
    };

    std::mt19937 random(5);
    std::vector<unsigned long> pressed;
    std::size_t heapAfterWarmUp = 0;
    plug(-1);
    for (int cycle = 0; cycle < cycles && !HasFatalFailure(); ++cycle) {
        plug(cycle);
        if (SdlVirtualPad* pad = currentPad()) {
            pressed.push_back(tap(*pad, kMapped[random() % std::size(kMapped)], 10ms));
        }
        // Every few cycles the attached one goes (another takes over, or none is left); else another.
        const bool currentGoes = cycle % 4 == 3;
        std::size_t index = 0;
        while (!currentGoes && plugged.size() > 1 && plugged[index].serial == current) {
            ++index;
        }
        if (currentGoes) {
            while (plugged[index].serial != current) {
                ++index;
            }
        }
        unplug(index, cycle);
        if (cycle % 8 == 7) {
            while (!plugged.empty()) {
                unplug(0, cycle);
            }
            plug(cycle);
        }
        if (SdlVirtualPad* pad = currentPad()) {
            pressed.push_back(tap(*pad, kMapped[random() % std::size(kMapped)], 10ms));
        }
        // Each tap takes 50 ms: let them drain so presses do not pile up over the run.
        ASSERT_TRUE(receiver.waitForEvents(Type::keyRelease, pressed.size(), 10s)) << "cycle " << cycle;
        if (cycle == std::min(cycles - 1, 9)) {
            heapAfterWarmUp = heapInUse();
        }
    }
    receiver.settle(300ms);
    expectOneTapPerPress(receiver, pressed);
    const std::size_t heapAtEnd = heapInUse();
    std::printf("📈 %d plug cycles, %zu presses: heap in use %zu bytes after 10 cycles, %zu at the end\n",
                cycles, pressed.size(), heapAfterWarmUp, heapAtEnd);
    std::fflush(stdout);
    EXPECT_LT(heapAtEnd, heapAfterWarmUp + 1024 * 1024)
        << "heap grew from " << heapAfterWarmUp << " to " << heapAtEnd;
}

namespace {

long keyDownsAfter(const XKeyReceiver& receiver, std::chrono::steady_clock::time_point at) {
    const auto presses = receiver.events(Type::keyPress);
    return std::count_if(presses.begin(), presses.end(), [at](const auto& event) { return event.at > at; });
}

}  // namespace

// The controller going in a storm takes its queued taps with it; only the tap in progress completes.
TEST_F(PipelineStress, AControllerGoingInAStormTakesItsQueuedTapsWithIt) {
    auto pad = attachPad(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manager.isControllerConnected() && manager.isExtendedGamepad(); }, 10s));
    // 100 presses at about 150 a second: taps queue up to a second's worth.
    for (int i = 0; i < 100; ++i) {
        tap(*pad, kMapped[0], 3ms);
        processEventsFor(3ms);
    }
    pad->detach();
    // The manager has dropped the taps once it says the controller is gone.
    ASSERT_TRUE(waitUntil([&] { return !manager.isControllerConnected(); }, 10s));
    const auto goneAt = std::chrono::steady_clock::now();
    receiver.settle(500ms, 5s);
    EXPECT_LE(keyDownsAfter(receiver, goneAt), 1);
    EXPECT_EQ(receiver.events(Type::keyPress).size(), receiver.events(Type::keyRelease).size());
}

// A storm's log tells the truth as it happens: a press gets its "sent" line only when its tap is queued,
// and the first press the full queue drops is told of at once, while the storm goes on; by the end the
// sent lines are the taps the X client received, and with the dropped ones they are every press.
TEST_F(PipelineStress, AStormLogsEachPressAsSentOrDroppedAsItHappens) {
    constexpr int kPresses = 150;
    auto pad = attachPad(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return manager.isControllerConnected() && manager.isExtendedGamepad(); }, 10s));
    testing_support::CapturedStdout captured;
    const auto count = [&](const QString& text) {
        return static_cast<int>(captured.lines().filter(text).size());
    };
    const QString pressedA = QStringLiteral("] 🎮 按下: A");
    const QString sentA = QStringLiteral("] ⌨️  发送: A → ");
    const QString dropped = QStringLiteral("⚠️ 按得太快: ");
    // About 150 presses a second: taps queue up to a second's worth, the rest are dropped.
    for (int i = 0; i < kPresses; ++i) {
        tap(*pad, kMapped[0], 3ms);
        processEventsFor(3ms);
    }
    ASSERT_TRUE(waitUntil([&] { return count(pressedA) == kPresses; }, 10s)) << count(pressedA);
    // The queue still holds up to a second of taps: the drops have been told of before it runs empty.
    EXPECT_GE(count(dropped), 1) << "only when the burst was over";
    EXPECT_LT(count(sentA), kPresses);

    pipeline.keyboard().waitUntilIdle();
    const int sent = count(sentA);
    ASSERT_TRUE(receiver.waitForEvents(Type::keyRelease, static_cast<std::size_t>(sent), 10s));
    receiver.settle(300ms);
    EXPECT_EQ(static_cast<int>(receiver.events(Type::keyPress).size()), sent);
    EXPECT_EQ(static_cast<int>(receiver.events(Type::keyRelease).size()), sent);
    int droppedPresses = 0;
    static const QRegularExpression droppedCount(QStringLiteral("按得太快: (\\d+) 次"));
    for (const QString& line : captured.lines().filter(dropped)) {
        droppedPresses += droppedCount.match(line).captured(1).toInt();
    }
    EXPECT_EQ(sent + droppedPresses, kPresses) << sent << " sent, " << droppedPresses << " dropped";
}

// The exit order of the program (manager, simulator, backends) in a storm of 1000 presses: the queued
// taps are dropped, the one in progress completes, and the whole exit takes well under a second.
TEST(PipelineExit, EndingInAStormCompletesOnlyTheTapInProgress) {
    XKeyReceiver receiver;
    ASSERT_TRUE(receiver.isOpen()) << receiver.error();
    auto pipeline = std::make_unique<ProgramPipeline>();
    ASSERT_TRUE(pipeline->hasXTest());
    receiver.settle();
    receiver.clear();
    for (int i = 0; i < 1000; ++i) {
        pipeline->keyboard().pressKey(KeyboardKey::space);
    }
    ASSERT_TRUE(receiver.waitForEvents(Type::keyPress, 3, 10s));
    // Both clocks are this process's: the exit is timed where it happens.
    const auto endAt = std::chrono::steady_clock::now();
    pipeline.reset();
    const auto took = std::chrono::steady_clock::now() - endAt;
    EXPECT_LT(took, 1s);
    std::printf("⏱️  %d 次按下之后退出用时 %lld ms\n", 1000,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    std::fflush(stdout);
    receiver.settle(500ms, 5s);
    // The manager goes first (its poller may finish a tick), so on a loaded machine a second tap may start
    // before the simulator drops the rest; before, a second of taps (20) followed.
    EXPECT_LE(keyDownsAfter(receiver, endAt), 2);
    EXPECT_EQ(receiver.events(Type::keyPress).size(), receiver.events(Type::keyRelease).size());
}
