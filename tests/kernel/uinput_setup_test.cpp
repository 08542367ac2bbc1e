// The one-step uinput set-up on a real kernel, before anything has loaded uinput: the program runs with
// no way to post input (the VM has no X display), the set-up helper installed with it runs as root as
// pkexec would run it, and the running program switches its output to uinput and types on the new device.

#include "app/InputOutputChoice.h"
#include "app/OutputSwitchOver.h"
#include "kernel/KernelEventDevice.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "output/SwitchableInputOutput.h"
#include "platform/NullInputOutput.h"
#include "resources/InstalledFiles.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

const QString kNode = QStringLiteral("/dev/uinput");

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
    SwitchableInputOutput output(std::make_unique<NullInputOutput>());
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

    const HelperRun first = runHelper();
    std::printf("%s", first.output.constData());
    std::fflush(stdout);
    ASSERT_EQ(first.status, 0);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/sys/module/uinput"))) << "the module is loaded";
    const QByteArray rule = contentsOf(QStringLiteral("/etc/udev/rules.d/60-zandrel-uinput.rules"));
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
