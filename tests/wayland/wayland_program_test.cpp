// The program as a separate process on a Wayland desktop (weston, with XWayland, no uinput on this
// machine, no desktop portal on the bus): it runs on Qt's Wayland platform with no X11 window of its own,
// and says what it can do: XTest reaches only XWayland's windows (LIMITED), or with no XWayland nothing is
// posted (DENIED), and the desktop gives no global hot key. A screenshot of its window, taken by weston,
// goes to <build>/screenshots/wayland-window.png.
#include "support/ProgramProcess.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"
#include "support/X11Display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using testing_support::DisplayPtr;

const QString kNoHotKey = QStringLiteral(
    "❌ 热键注册失败: -3 (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel --toggle 绑定到一个快捷键)");

// The program in a scratch home of its own, its settings under home/config, started on the Wayland
// desktop with XWayland's DISPLAY or without it; standard error with standard output.
struct ProgramRun {
    QTemporaryDir home;
    ProgramProcess program{QStringLiteral(ZANDREL_PROGRAM), home.filePath(QStringLiteral("config")),
                           home.path()};

    explicit ProgramRun(bool withXWayland) {
        if (!withXWayland) {
            program.environment().remove(QStringLiteral("DISPLAY"));
        }
        program.mergeStandardError();
    }
};

// The Qt platform plugins the process `pid` has loaded.
QStringList loadedPlatformPlugins(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList plugins;
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const qsizetype at = line.indexOf("/platforms/");
            if (at >= 0 && !plugins.contains(QString::fromUtf8(line.mid(at + 11)))) {
                plugins << QString::fromUtf8(line.mid(at + 11));
            }
        }
    }
    return plugins;
}

// weston's picture of its whole output, saved as `name` beside the other screenshots.
bool saveScreenshot(const QString& name) {
    QTemporaryDir directory;
    QProcess shooter;
    shooter.setWorkingDirectory(directory.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
        shooter.kill();
        return false;
    }
    const QStringList pictures = QDir(directory.path()).entryList({QStringLiteral("*.png")});
    if (pictures.size() != 1) {
        return false;
    }
    QDir().mkpath(QStringLiteral(ZANDREL_SCREENSHOT_DIR));
    const QString target = QStringLiteral(ZANDREL_SCREENSHOT_DIR "/") + name;
    QFile::remove(target);
    const bool copied = QFile::copy(directory.filePath(pictures.front()), target);
    std::printf("📸 %s\n", qPrintable(target));
    std::fflush(stdout);
    return copied;
}

TEST(WaylandProgram, OnXWaylandWithoutUinputKeysReachOnlyX11WindowsAndTheCardSaysLimited) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run under tests/support/weston-session";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "weston-session --xwayland gives XWayland";
    ProgramRun run(true);
    ProgramProcess& program = run.program;
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("⚠️  uinput 不可用: /dev/uinput: "), 20s))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(
        QStringLiteral("🖥️  输入输出: XTest (XWayland 显示 %1: 按键只送达 X11 (XWayland) "
                       "窗口, 原生 Wayland 窗口收不到; uinput 不可用: /dev/uinput: ")
            .arg(qEnvironmentVariable("DISPLAY")),
        20s))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(
        QStringLiteral("🔐 辅助功能权限: ⚠️ 受限 (按键只送达 X11 (XWayland) 窗口)"),
        20s))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(kNoHotKey, 20s)) << program.output().toStdString();
    EXPECT_FALSE(program.output().contains(QStringLiteral("✅ 热键已注册")))
        << "no X11 grab posing as the hot key";

    const QStringList plugins = loadedPlatformPlugins(program.pid());
    EXPECT_TRUE(plugins.contains(QStringLiteral("libqwayland-generic.so")))
        << plugins.join(' ').toStdString();
    EXPECT_FALSE(plugins.contains(QStringLiteral("libqxcb.so"))) << plugins.join(' ').toStdString();
    ASSERT_TRUE(DisplayPtr(XOpenDisplay(nullptr))) << "XWayland takes no client";
    EXPECT_TRUE(windowsOfProcess(program.pid()).empty()) << "the window is a Wayland one";

    // Let the window draw, then weston takes its picture.
    testing_support::processEventsFor(std::chrono::seconds(1));
    EXPECT_TRUE(saveScreenshot(QStringLiteral("wayland-window.png")));
    EXPECT_EQ(program.endWith(SIGTERM), 0) << program.output().toStdString();
}

// A command-line run with no display at all: the verbs reach the program over the session bus.
testing_support::Finished zandrel(const QStringList& arguments, bool withDisplays = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!withDisplays) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return testing_support::runToEnd(QStringLiteral(ZANDREL_PROGRAM), arguments, environment, 20s);
}

TEST(WaylandProgram, TheCommandLineReachesTheProgramAndASecondStartHandsOver) {
    ProgramRun run(true);
    ProgramProcess& program = run.program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitForOutput(kNoHotKey, 20s)) << program.output().toStdString();

    EXPECT_EQ(zandrel({QStringLiteral("--toggle")}).exitCode, 0);
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("🔄 已更新 8 个按键映射"), 20s))
        << program.output().toStdString();
    const testing_support::Finished status = zandrel({QStringLiteral("--status")});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(status.outAndErr().startsWith(QStringLiteral("✅ 按键映射: 开启\n")))
        << status.outAndErr().toStdString();

    const testing_support::Finished second = zandrel({}, true);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.outAndErr(), QStringLiteral("💡 Zandrel 已在运行: 已显示它的窗口\n"));

    EXPECT_EQ(zandrel({QStringLiteral("--quit")}).exitCode, 0);
    EXPECT_TRUE(program.waitForExit(10s));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(WaylandProgram, WithoutXWaylandOrUinputNothingIsPostedAndTheCardSaysDenied) {
    ProgramRun run(false);
    ProgramProcess& program = run.program;
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("🖥️  输入输出: none ("), 20s))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("🔐 辅助功能权限: ❌ 未授权"), 20s))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(kNoHotKey, 20s)) << program.output().toStdString();
    EXPECT_TRUE(loadedPlatformPlugins(program.pid()).contains(QStringLiteral("libqwayland-generic.so")));
    EXPECT_EQ(program.endWith(SIGTERM), 0) << program.output().toStdString();
}

}  // namespace
