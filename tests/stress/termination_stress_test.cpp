// SIGTERM and SIGINT reach the whole program (ZandrelApp, run by bench_app with a virtual controller) while
// a key tap is held: the key-up still arrives in another X client, and the program ends normally.
#include "support/HostileProgram.h"
#include "support/XKeyReceiver.h"

#include <QTemporaryDir>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Type = XKeyReceiver::Type;

TEST(TerminationStress, ASignalDuringATapStillDeliversItsKeyUpAndEndsInOrder) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(c.name);
        XKeyReceiver receiver;
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        QTemporaryDir home;
        HostileProgram program(QStringLiteral(ZANDREL_HARNESS), home.path());
        // The window off screen, so the receiver keeps the focus; output goes through XTest on $DISPLAY.
        program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ASSERT_TRUE(program.start(
            {QStringLiteral("--pad"), QStringLiteral("--mapping"), QStringLiteral("--press-on-input")}));
        ASSERT_TRUE(program.waitForOutput(QStringLiteral("🔄 已更新 8 个按键映射"), 30s))
            << qPrintable(program.output());
        receiver.settle();
        receiver.clear();

        program.write("press\n");
        ASSERT_TRUE(receiver.waitForEvents(Type::keyPress, 1, 10s));
        program.signal(c.signal);
        EXPECT_TRUE(receiver.waitForEvents(Type::keyRelease, 1, 10s));
        ASSERT_TRUE(program.waitForExit(20s));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(program.output().contains(QString::fromLatin1(c.name))) << qPrintable(program.output());

        receiver.settle();
        const auto presses = receiver.events(Type::keyPress);
        const auto releases = receiver.events(Type::keyRelease);
        ASSERT_EQ(presses.size(), 1u);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(presses.front().keycode, releases.front().keycode);
        // The tap kept its hold (50 ms; the bound leaves room for a loaded machine) instead of being cut.
        EXPECT_GE(releases.front().at - presses.front().at, 40ms);
    }
}
