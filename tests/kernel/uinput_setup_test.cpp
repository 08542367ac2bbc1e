// The one-step uinput set-up on a real kernel, before anything has loaded uinput: the program runs with
// no way to post input (the VM has no X display), FIX's set-up checks that the helper installed with it is
// root's alone and hands it to a pkexec that runs it as root (the VM has no polkit), and the running
// program switches its output to uinput and types on the new device. The caller's MODPROBE_OPTIONS, which
// would point modprobe at a folder without modules, does not reach modprobe; and a directory where the
// helper writes the rule fails the helper and keeps what it holds.

#include "app/InputOutputChoice.h"
#include "app/OutputSwitchOver.h"
#include "interfaces/NullInputOutput.h"
#include "kernel/KernelEventDevice.h"
#include "model/LocalizationManager.h"
#include "output/HeldOutput.h"
#include "output/KeyboardSimulator.h"
#include "resources/InstalledFiles.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"
#include "system/SystemMessages.h"
#include "system/UinputSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

const QString kNode = QStringLiteral("/dev/uinput");
const QString kRule = QStringLiteral("/etc/udev/rules.d/60-zandrel-uinput.rules");
// What pkexec does once polkit allows it, here as root already: run the helper.
const QString kPkexec = QStringLiteral("/tmp/pkexec");

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the helper as root with no arguments, with the event loop running; its exit status and what it
// printed.
struct HelperRun {
    int status = -1;
    QByteArray output;
};
HelperRun runHelper() {
    QProcess helper;
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(installed_files::uinputSetupHelper(), {});
    const bool ended = waitUntil([&] { return helper.state() == QProcess::NotRunning; }, 60s);
    HelperRun run;
    run.output = helper.readAll();
    run.status = ended && helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return run;
}

}  // namespace

TEST(UinputSetupOnKernel, TheHelperSetsUpUinputAndTheRunningProgramSwitchesToIt) {
    ASSERT_FALSE(QFile::exists(kNode)) << "the helper loads uinput, nothing before it";
    FakeKeyValueStore settings;
    LocalizationManager localization(settings);
    HeldOutput output(std::make_unique<NullInputOutput>());
    KeyboardSimulator keyboard(output, localization);
    int switches = 0;
    OutputSwitchOver switchOver(
        {output, kNode,
         [](QString* detail) { return createSessionUinputOutput(DesktopSession::none, kNode, {}, detail); },
         [&] { ++switches; }});
    switchOver.start();
    ASSERT_TRUE(switchOver.isWatching());
    EXPECT_EQ(output.name(), QStringLiteral("none"));
    EXPECT_FALSE(output.isTrusted(false));

    // FIX, with a caller's environment that would make modprobe fail.
    QFile pkexec(kPkexec);
    ASSERT_TRUE(pkexec.open(QIODevice::WriteOnly) && pkexec.write("#!/bin/sh\nexec \"$@\"\n") > 0);
    pkexec.close();
    ASSERT_TRUE(pkexec.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("MODPROBE_OPTIONS", "--dirname=/nonexistent");
    UinputSetup setup({installed_files::uinputSetupHelper(), kNode, kPkexec});
    std::optional<bool> setUp;
    QObject::connect(&setup, &UinputSetup::ended, [&](bool done) { setUp = done; });
    setup.run();
    ASSERT_TRUE(waitUntil([&] { return setUp.has_value(); }, 60s));
    qunsetenv("MODPROBE_OPTIONS");
    ASSERT_TRUE(*setUp) << "the helper, handed to pkexec, set uinput up";
    EXPECT_TRUE(QFile::exists(QStringLiteral("/sys/module/uinput"))) << "the module is loaded";
    const QByteArray rule = contentsOf(kRule);
    EXPECT_TRUE(rule.contains(R"(KERNEL=="uinput")") && rule.contains(R"(TAG+="uaccess")"))
        << rule.constData();
    EXPECT_EQ(contentsOf(QStringLiteral("/etc/modules-load.d/zandrel.conf")).trimmed().split('\n').last(),
              QByteArrayLiteral("uinput"));

    ASSERT_TRUE(waitUntil([&] { return switches == 1; }, 10s)) << "the running program switches";
    EXPECT_EQ(output.name(), QStringLiteral("uinput"));
    EXPECT_TRUE(output.isTrusted(false));
    EXPECT_FALSE(switchOver.isWatching());

    KernelEventDevice device("Zandrel virtual input");
    ASSERT_TRUE(device.isOpen());
    keyboard.pressKey(KeyboardKey::escape);
    keyboard.waitUntilIdle();
    const auto events = device.readUntil([](const auto& read) { return countReports(read) >= 2; });
    EXPECT_EQ(withoutTimes(events), (std::vector<KernelEventCode>{
                                        {EV_KEY, KEY_ESC, 1}, kSynReport, {EV_KEY, KEY_ESC, 0}, kSynReport}));

    // A second run changes nothing and says nothing.
    const HelperRun second = runHelper();
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output, QByteArray());
    testing_support::processEventsFor(100ms);
    EXPECT_EQ(switches, 1);
}

TEST(UinputSetupOnKernel, ADirectoryAtTheRulesPathFailsTheHelperAndKeepsItsContents) {
    ASSERT_TRUE(QFile::remove(kRule) || !QFile::exists(kRule));
    ASSERT_TRUE(QDir().mkpath(kRule));
    QFile kept(kRule + QStringLiteral("/kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("kept\n") == 5);
    kept.close();

    const HelperRun run = runHelper();
    std::printf("%s", run.output.constData());
    std::fflush(stdout);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains("zandrel-setup-uinput: could not write " + kRule.toUtf8()))
        << run.output.constData();
    EXPECT_FALSE(run.output.contains("wrote " + kRule.toUtf8())) << run.output.constData();
    EXPECT_EQ(QDir(kRule).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept")});
    EXPECT_EQ(contentsOf(kept.fileName()), QByteArrayLiteral("kept\n"));
    EXPECT_TRUE(QDir(kRule).removeRecursively());
}
