// The whole program (ZandrelApp, run by bench_app with a virtual controller) against the signals that end
// or stop it and against storms of presses, as another X client sees its keys: no key is left down, and
// no tap goes on once mapping is off or the program is ending.
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"
#include "support/X11Display.h"
#include "support/XKeyReceiver.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Last: its macros (None, Bool) would clash with the names of the headers above.
#include <X11/Xlib.h>

using namespace std::chrono_literals;
using Type = XKeyReceiver::Type;

namespace {

// The process state letter of /proc/<pid>/stat: 'T' while stopped.
char processState(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto afterName = line.rfind(')');
    return afterName == std::string::npos || afterName + 2 >= line.size() ? '?' : line[afterName + 2];
}

// Every key-down followed by its key-up, and nothing still down at the end.
void expectEveryKeyDownReleased(const std::vector<XKeyReceiver::Event>& events) {
    long down = 0;
    for (const auto& event : events) {
        if (event.type == Type::keyPress) {
            ++down;
            EXPECT_EQ(down, 1) << "two keys down at once";
        } else if (event.type == Type::keyRelease) {
            --down;
            EXPECT_EQ(down, 0) << "a key-up without its key-down";
        }
    }
    EXPECT_EQ(down, 0) << "a key left down";
}

// The keys the X server holds down now, as XQueryKeymap reports them on a connection of its own.
std::vector<int> keysDownOnTheServer() {
    const testing_support::DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        ADD_FAILURE() << "no X display";
        return {};
    }
    std::array<char, 32> keymap{};
    XQueryKeymap(display.get(), keymap.data());
    std::vector<int> down;
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keymap[keycode / 8] >> (keycode % 8)) & 1) {
            down.push_back(keycode);
        }
    }
    return down;
}

std::string signalName(int signal) {
    return std::string("SIG") + sigabbrev_np(signal);
}

long keyDownsAfter(const std::vector<XKeyReceiver::Event>& events, std::chrono::steady_clock::time_point at) {
    return std::count_if(events.begin(), events.end(),
                         [at](const auto& event) { return event.type == Type::keyPress && event.at > at; });
}

// bench_app with a virtual pad and mapping on, and an X client in front receiving its keys.
struct RunningProgram {
    // Starts the program; false (with a failure recorded) when it did not come up.
    bool start() {
        EXPECT_TRUE(receiver.isOpen()) << receiver.error();
        program = std::make_unique<ProgramProcess>(QStringLiteral(ZANDREL_HARNESS), home.path());
        // The window off screen, so the receiver keeps the focus; output goes through XTest on $DISPLAY.
        program->environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        EXPECT_TRUE(program->start(
            {QStringLiteral("--pad"), QStringLiteral("--mapping"), QStringLiteral("--press-on-input")}));
        const bool ready = program->waitForOutput(QStringLiteral("🔄 已更新 8 个按键映射"), 30s);
        EXPECT_TRUE(ready) << qPrintable(program->output());
        receiver.settle();
        receiver.clear();
        return receiver.isOpen() && ready;
    }

    // Presses A once and waits until its tap's key-down has arrived.
    bool holdATap() {
        program->write("press\n");
        const bool down = receiver.waitForEvents(Type::keyPress, 1, 10s);
        EXPECT_TRUE(down);
        return down;
    }

    // Presses A `count` times at 50 a second, more than twice as fast as taps go out, and waits until
    // 30 taps have arrived: by then presses have been dropped from a full queue.
    bool startAStorm(int count) {
        program->write(QByteArray("press\n").repeated(count));
        const bool started = receiver.waitForEvents(Type::keyPress, 30, 20s);
        EXPECT_TRUE(started);
        return started;
    }

    // The program's own command line, run beside it: the instance running takes the request over D-Bus
    // and has carried it out when the command ends.
    bool runCommand(const QStringList& arguments) {
        const testing_support::Finished command = testing_support::runToEnd(
            QStringLiteral(ZANDREL_PROGRAM), arguments, program->environment(), 20s);
        EXPECT_EQ(command.exitCode, 0) << qPrintable(command.outAndErr());
        return command.exitCode == 0;
    }

    bool hasPrinted(const QString& text) { return program->output().contains(text); }

    XKeyReceiver receiver;
    QTemporaryDir home;
    std::unique_ptr<ProgramProcess> program;
};

}  // namespace

TEST(TerminationStress, AnEndingSignalDuringATapStillDeliversItsKeyUpAndEndsInOrder) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const QString name = QStringLiteral("SIG") + QString::fromLatin1(sigabbrev_np(signal));
        SCOPED_TRACE(name.toStdString());
        RunningProgram run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.holdATap());
        run.program->signal(signal);
        EXPECT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 1, 10s));
        ASSERT_TRUE(run.program->waitForExit(20s));
        EXPECT_EQ(run.program->exitCode(), 0);
        EXPECT_TRUE(run.hasPrinted(QStringLiteral("🛑 收到 ") + name))
            << qPrintable(run.program->output());

        run.receiver.settle();
        const auto presses = run.receiver.events(Type::keyPress);
        const auto releases = run.receiver.events(Type::keyRelease);
        ASSERT_EQ(presses.size(), 1u);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(presses.front().keycode, releases.front().keycode);
        // The tap kept its hold (50 ms; the bound leaves room for a loaded machine) instead of being cut,
        // by the X server's stamps of the two events: the receiver's moments of reading them shift with its
        // own scheduling.
        EXPECT_GE(releases.front().serverTime - presses.front().serverTime, 40u);
    }
}

// Two different signals, so that the second cannot merge with the first while it is pending: whichever
// the program takes first starts the orderly exit, the other one is the second.
TEST(TerminationStress, ASecondEndingSignalDuringATapLetsGoOfTheKeyBeforeTheProgramDies) {
    struct Case {
        int first;
        int second;
    };
    for (const Case& c : {Case{SIGTERM, SIGINT}, Case{SIGHUP, SIGINT}}) {
        SCOPED_TRACE(sigabbrev_np(c.first));
        RunningProgram run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.holdATap());
        run.program->signal(c.first);
        run.program->signal(c.second);
        EXPECT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 1, 10s));
        ASSERT_TRUE(run.program->waitForExit(20s));
        // The second signal lets go of everything and the program dies of it, with its line. On a loaded
        // machine the orderly exit the first one began can finish first (exit status 0), which lets go too.
        const int exitCode = run.program->exitCode();
        EXPECT_TRUE(exitCode == -1 || exitCode == 0) << exitCode;
        if (exitCode == -1) {
            EXPECT_TRUE(run.hasPrinted(QStringLiteral("🛑 再次收到 ")))
                << qPrintable(run.program->output());
        }
        run.receiver.settle();
        expectEveryKeyDownReleased(run.receiver.events());
    }
}

// A second ending signal at any moment of a tap, whatever the orderly exit the first began has reached
// (dropping the queue, waiting for the tap's key-up, tearing the output down): either the program dies of
// it or the orderly exit ends first, and either way the key comes up and the X server holds nothing. The
// table: first signal, second signal, from the tap's key-down to the first, from the first to the second.
// Each case runs ZANDREL_TERMINATION_REPEATS times (default once); under a sanitizer, where a start takes
// seconds, every eleventh case (seven, which still go through every signal and gap and three offsets).
TEST(TerminationStress, ASecondSignalAtAnyMomentOfATapLeavesNoKeyDown) {
    constexpr std::array firsts{SIGTERM, SIGINT, SIGHUP};
    constexpr std::array seconds{SIGINT, SIGTERM};
    constexpr std::array offsets{0ms, 10ms, 25ms, 45ms};
    constexpr std::array gaps{0ms, 5ms, 30ms};
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    constexpr int kStride = 11;
#else
    constexpr int kStride = 1;
#endif
    const char* repeatsText = std::getenv("ZANDREL_TERMINATION_REPEATS");
    const int repeats = repeatsText != nullptr ? std::max(1, std::atoi(repeatsText)) : 1;
    int index = 0;
    for (int first : firsts) {
        for (int second : seconds) {
            for (auto offset : offsets) {
                for (auto gap : gaps) {
                    if (index++ % kStride != 0) {
                        continue;
                    }
                    for (int repeat = 0; repeat < repeats; ++repeat) {
                        SCOPED_TRACE(signalName(first) + " +" + std::to_string(offset.count()) + " ms, " +
                                     signalName(second) + " +" + std::to_string(gap.count()) + " ms, run " +
                                     std::to_string(repeat + 1));
                        RunningProgram run;
                        ASSERT_TRUE(run.start());
                        ASSERT_TRUE(run.holdATap());
                        testing_support::processEventsFor(offset);
                        run.program->signal(first);
                        testing_support::processEventsFor(gap);
                        run.program->signal(second);
                        ASSERT_TRUE(run.program->waitForExit(20s));
                        const int exitCode = run.program->exitCode();
                        EXPECT_TRUE(exitCode == -1 || exitCode == 0)
                            << exitCode << qPrintable(run.program->output());
                        run.receiver.settle();
                        expectEveryKeyDownReleased(run.receiver.events());
                        EXPECT_EQ(keysDownOnTheServer(), std::vector<int>{})
                            << qPrintable(run.program->output());
                    }
                }
            }
        }
    }
}

TEST(TerminationStress, CtrlZDuringATapLetsGoOfTheKeyStopsAndPressesNothingAgainOnContinue) {
    RunningProgram run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.holdATap());
    run.program->signal(SIGTSTP);
    ASSERT_TRUE(run.program->waitForOutput(QStringLiteral("⏸️ 收到 SIGTSTP")));
    // The key-up arrives while the process is stopped.
    ASSERT_TRUE(run.receiver.waitUntil([&](const auto&) { return processState(run.program->pid()) == 'T'; }));
    EXPECT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 1, 10s));
    EXPECT_EQ(processState(run.program->pid()), 'T');

    run.program->signal(SIGCONT);
    ASSERT_TRUE(run.receiver.waitUntil([&](const auto&) { return processState(run.program->pid()) != 'T'; }));
    // The tap finishes without a second key-up; a press after the stop is a tap as before.
    ASSERT_TRUE(run.holdATap());
    ASSERT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 2, 10s));
    run.program->signal(SIGTERM);
    ASSERT_TRUE(run.program->waitForExit(20s));
    EXPECT_EQ(run.program->exitCode(), 0);
    run.receiver.settle();
    EXPECT_EQ(run.receiver.events(Type::keyPress).size(), 2u);
    expectEveryKeyDownReleased(run.receiver.events());
}

// A storm queues a second of taps at most; switching mapping off (here through the control interface, as
// the hot key, the checkbox and the tray menu also do) or ending the program drops them, and only the tap
// in progress completes.
TEST(TerminationStress, MappingSwitchedOffOrTheProgramEndingInAStormStopsTheTapsAtOnce) {
    for (bool switchOff : {true, false}) {
        SCOPED_TRACE(switchOff ? "mapping switched off" : "SIGTERM");
        RunningProgram run;
        ASSERT_TRUE(run.start());
        // A press every 20 ms for 20 s: the queue stays full (a second of taps, 20) until the switch or the
        // signal lands, however long the command takes to start on a loaded machine.
        ASSERT_TRUE(run.startAStorm(1000));
        // The switch has taken effect when the command returns (the instance answers after it); the
        // signal when it is sent, but the program takes it from its event loop, so on a loaded machine a
        // tap or two may start before.
        std::chrono::steady_clock::time_point stoppedAt;
        long allowed = 1;
        if (switchOff) {
            ASSERT_TRUE(run.runCommand({QStringLiteral("--toggle")}));
            stoppedAt = std::chrono::steady_clock::now();
        } else {
            stoppedAt = std::chrono::steady_clock::now();
            allowed = 3;
            run.program->signal(SIGTERM);
            ASSERT_TRUE(run.program->waitForExit(20s));
            EXPECT_EQ(run.program->exitCode(), 0);
        }
        run.receiver.settle(500ms, 5s);
        EXPECT_LE(keyDownsAfter(run.receiver.events(), stoppedAt), allowed);
        expectEveryKeyDownReleased(run.receiver.events());
        EXPECT_TRUE(run.hasPrinted(QStringLiteral("🗑️ 已丢弃 ")))
            << qPrintable(run.program->output());
        EXPECT_TRUE(run.hasPrinted(QStringLiteral("次按下排队超过 1 秒，已丢弃")));
        if (switchOff) {
            run.program->signal(SIGTERM);
            ASSERT_TRUE(run.program->waitForExit(20s));
        }
    }
}

// A held button mapped to a hold: whatever ends the program, or switches mapping off, the key comes up
// exactly once while the button is still down.
TEST(TerminationStress, AKeyHeldByAHoldComesUpOnceWhateverEndsIt) {
    // -1: died of a signal; 1: still running (mapping off); 2: stopped; kDiedOrEndedInOrder: -1 or 0.
    constexpr int kDiedOrEndedInOrder = -2;
    struct Case {
        const char* name;
        std::function<void(RunningProgram&)> end;
        int exitCode;
    };
    const Case cases[] = {
        {"SIGTERM", [](RunningProgram& run) { run.program->signal(SIGTERM); }, 0},
        {"SIGINT", [](RunningProgram& run) { run.program->signal(SIGINT); }, 0},
        {"SIGHUP", [](RunningProgram& run) { run.program->signal(SIGHUP); }, 0},
        {"Quit over D-Bus", [](RunningProgram& run) { run.runCommand({QStringLiteral("--quit")}); }, 0},
        // Dies of the second signal (-1), or the orderly exit the first began wins the race (0).
        {"a second signal",
         [](RunningProgram& run) {
             run.program->signal(SIGTERM);
             run.program->signal(SIGINT);
         },
         kDiedOrEndedInOrder},
        {"mapping off over D-Bus", [](RunningProgram& run) { run.runCommand({QStringLiteral("--toggle")}); },
         1},
        {"Ctrl-Z", [](RunningProgram& run) { run.program->signal(SIGTSTP); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProgram run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(
            run.runCommand({QStringLiteral("--map"), QStringLiteral("buttonA=b"), QStringLiteral("--hold")}));
        run.program->write("down\n");
        ASSERT_TRUE(run.receiver.waitForEvents(Type::keyPress, 1, 10s));
        c.end(run);
        EXPECT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 1, 10s));
        if (c.exitCode == 2) {
            // Stopped (the key-up comes just before), then continued: nothing is pressed again, and a press
            // after it is a hold as before.
            ASSERT_TRUE(
                run.receiver.waitUntil([&](const auto&) { return processState(run.program->pid()) == 'T'; }));
            run.program->signal(SIGCONT);
            run.program->write("up\ndown\n");
            EXPECT_TRUE(run.receiver.waitForEvents(Type::keyPress, 2, 10s)) << "the program goes on";
            run.program->write("up\n");
            EXPECT_TRUE(run.receiver.waitForEvents(Type::keyRelease, 2, 10s));
        }
        if (c.exitCode > 0) {
            // The button's release sends nothing more.
            run.program->write("up\n");
            run.program->signal(SIGTERM);
        }
        ASSERT_TRUE(run.program->waitForExit(20s));
        const int exitCode = run.program->exitCode();
        if (c.exitCode == kDiedOrEndedInOrder) {
            EXPECT_TRUE(exitCode == -1 || exitCode == 0) << exitCode << qPrintable(run.program->output());
        } else if (c.exitCode <= 0) {
            EXPECT_EQ(exitCode, c.exitCode) << qPrintable(run.program->output());
        }
        run.receiver.settle();
        const auto releases = run.receiver.events(Type::keyRelease);
        ASSERT_FALSE(releases.empty());
        EXPECT_EQ(run.receiver.events().back().type, Type::keyRelease) << "the key left down";
        // The X server's autorepeat adds a release-and-press pair per repeat; the program adds one up.
        EXPECT_EQ(run.receiver.events(Type::keyPress).size(), releases.size());
    }
}
