// What a SIGKILL leaves held through XTest, and how the next start or `zandrel --release` lets go of it:
// the program (bench_app, ZandrelApp with a virtual pad) holds a chord of Ctrl and the left mouse button,
// is killed, and another X client (and the server's own key and button state) sees what comes up.
#include "platform/x11/XTestOutput.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"
#include "support/XKeyReceiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::Finished;
using testing_support::waitUntil;
using Type = XKeyReceiver::Type;

namespace {

constexpr unsigned int kControlL = 29 + 8;  // X keycode of KEY_LEFTCTRL
const QString kReleased = QStringLiteral("🔓 上次未正常退出, 已松开仍按住的: Control_L, 鼠标左键");

// The test session's display is ":N", without a screen number.
QString recordPath() {
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
        .filePath(QStringLiteral("zandrel/held-%1.json").arg(qEnvironmentVariable("DISPLAY")));
}

QByteArray recordBytes() {
    QFile file(recordPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's own command line, run to its end.
Finished runZandrel(const QStringList& arguments, const QProcessEnvironment& environment) {
    return testing_support::runToEnd(QStringLiteral(ZANDREL_PROGRAM), arguments, environment);
}

class HeldRecordProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.isOpen()) << receiver.error();
        QFile::remove(recordPath());
        ASSERT_FALSE(receiver.isKeyDown(kControlL));
    }

    void TearDown() override {
        if (program && program->isRunning()) {
            program->signal(SIGTERM);
            program->waitForExit(20s);
        }
    }

    // bench_app with A mapped to a HOLD of Ctrl + the left mouse button, A held: both are down.
    void holdTheChord() {
        program = std::make_unique<ProgramProcess>(QStringLiteral(ZANDREL_HARNESS), home.path());
        program->environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ASSERT_TRUE(program->start(
            {QStringLiteral("--pad"), QStringLiteral("--mapping"), QStringLiteral("--press-on-input")}));
        ASSERT_TRUE(program->waitForOutput(QStringLiteral("🔄 已更新 8 个按键映射"), 30s))
            << qPrintable(program->output());
        receiver.settle();
        const Finished map = runZandrel(
            {QStringLiteral("--map"), QStringLiteral("buttonA=mouse-left+ctrl"), QStringLiteral("--hold")},
            program->environment());
        ASSERT_EQ(map.exitCode, 0) << qPrintable(map.outAndErr());
        receiver.clear();
        program->write("down\n");
        ASSERT_TRUE(receiver.waitForEvents(Type::buttonPress, 1, 10s));
        ASSERT_TRUE(receiver.isKeyDown(kControlL));
        // The record follows the hold (written beside the press, not before it).
        ASSERT_TRUE(waitUntil([] {
            const QByteArray record = recordBytes();
            return record.contains("ctrl") && record.contains("mouse-left");
        })) << recordBytes().toStdString();
    }

    void killIt() {
        program->signal(SIGKILL);
        ASSERT_TRUE(program->waitForExit(20s));
        receiver.settle();
        // What SIGKILL leaves on XTest: both still down.
        ASSERT_TRUE(receiver.isKeyDown(kControlL));
        ASSERT_TRUE(receiver.pointerButtonsDown() & 1u);
    }

    void expectBothUp() {
        EXPECT_TRUE(waitUntil(
            [&] { return !receiver.isKeyDown(kControlL) && (receiver.pointerButtonsDown() & 1u) == 0; }));
        EXPECT_TRUE(receiver.waitForEvents(Type::buttonRelease, 1));
        receiver.settle();
        EXPECT_EQ(receiver.events(Type::buttonRelease).size(), 1u);
    }

    XKeyReceiver receiver;
    QTemporaryDir home;
    std::unique_ptr<ProgramProcess> program;
};

}  // namespace

TEST_F(HeldRecordProgram, AfterAKillTheNextStartOrReleaseLetsGoOfTheChordAndASecondReleaseDoesNothing) {
    for (const bool byStart : {true, false}) {
        SCOPED_TRACE(byStart ? "the next start" : "zandrel --release");
        holdTheChord();
        killIt();
        const QProcessEnvironment environment = program->environment();
        if (byStart) {
            ProgramProcess next(QStringLiteral(ZANDREL_PROGRAM), home.path());
            next.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            ASSERT_TRUE(next.start());
            EXPECT_TRUE(next.waitForOutput(kReleased, 30s)) << qPrintable(next.output());
            expectBothUp();
            next.signal(SIGTERM);
            ASSERT_TRUE(next.waitForExit(20s));
            EXPECT_EQ(next.output().count(QStringLiteral("🔓 上次未正常退出")), 1);
        } else {
            const Finished release = runZandrel({QStringLiteral("--release")}, environment);
            EXPECT_EQ(release.exitCode, 0);
            EXPECT_EQ(release.outAndErr(), kReleased + QLatin1Char('\n'));
            expectBothUp();
        }
        EXPECT_FALSE(QFile::exists(recordPath()));
        receiver.clear();
        const Finished again = runZandrel({QStringLiteral("--release")}, environment);
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_EQ(again.outAndErr(), QString());
        receiver.settle();
        EXPECT_TRUE(receiver.events().empty());
    }
}

TEST_F(HeldRecordProgram, ACleanExitLeavesNoRecordAndReleaseLeavesARunningInstancesHoldsAlone) {
    holdTheChord();
    const Finished release = runZandrel({QStringLiteral("--release")}, program->environment());
    EXPECT_EQ(release.exitCode, 0);
    EXPECT_TRUE(
        release.outAndErr().startsWith(QStringLiteral("💡 Zandrel 正在运行 (进程 %1)").arg(program->pid())))
        << qPrintable(release.outAndErr());
    receiver.settle();
    EXPECT_TRUE(receiver.isKeyDown(kControlL));
    EXPECT_TRUE(receiver.pointerButtonsDown() & 1u);

    program->signal(SIGTERM);
    ASSERT_TRUE(program->waitForExit(20s));
    EXPECT_EQ(program->exitCode(), 0);
    expectBothUp();
    EXPECT_FALSE(QFile::exists(recordPath()));
}

TEST_F(HeldRecordProgram, ReleaseNeedsTheDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    const Finished release = runZandrel({QStringLiteral("--release")}, environment);
    EXPECT_EQ(release.exitCode, 1);
    EXPECT_EQ(release.outAndErr(), QStringLiteral("❌ 没有 X 显示 (DISPLAY 未设置): 无法松开按键\n"));
}

// A record that is not one: ignored with one line (and removed), nothing let go of, here a Ctrl that
// another X client holds on the same server.
TEST_F(HeldRecordProgram, ARecordThatCannotBeTrustedIsIgnoredWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        QString why;
    };
    const Case cases[] = {
        {"garbage",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("\x01\x02{not json");
         },
         QStringLiteral("内容无法识别")},
        {"an unknown key",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(R"({"pid":999999,"started":1,"display":")" + qgetenv("DISPLAY") +
                        R"(","modifiers":["ctrl","hyper"],"keys":[],"mouseButtons":[]})");
         },
         QStringLiteral("内容无法识别")},
        {"a huge file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(1 << 20, ' '));
         },
         QStringLiteral("超过 4096 字节")},
        {"a link",
         [](const QString& path) {
             ASSERT_EQ(symlink("/etc/passwd", QFile::encodeName(path).constData()), 0);
         },
         QStringLiteral("是符号链接")},
    };
    // Another X client holds Ctrl, as a user or a script may: what a bad record names is never let go of.
    const std::unique_ptr<InputOutput> otherClient = createXTestOutput();
    ASSERT_TRUE(otherClient && otherClient->post(KeyModifier::ctrl, Press::down));
    ASSERT_TRUE(waitUntil([&] { return receiver.isKeyDown(kControlL); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(recordPath()).path());
        c.make(recordPath());
        const Finished release =
            runZandrel({QStringLiteral("--release")}, QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(release.exitCode, 0);
        EXPECT_EQ(release.outAndErr(),
                  QStringLiteral("⚠️ 已忽略按住记录 %1: %2\n").arg(recordPath(), c.why));
        EXPECT_FALSE(QFileInfo(recordPath()).exists() || QFileInfo(recordPath()).isSymLink());
        EXPECT_TRUE(QFile::exists(QStringLiteral("/etc/passwd")));
        EXPECT_TRUE(receiver.isKeyDown(kControlL));
    }
    otherClient->post(KeyModifier::ctrl, Press::up);
}
