// The program as a separate process on a Wayland desktop (weston, with XWayland, no uinput on this
// machine, no desktop portal on the bus): it runs on Qt's Wayland platform with no X11 window of its own,
// and says what it can do: XTest reaches only XWayland's windows (LIMITED), or with no XWayland nothing is
// posted (DENIED), and the desktop gives no global hot key. A screenshot of its window, taken by weston,
// goes to <build>/screenshots/wayland-window.png.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QString kNoHotKey = QStringLiteral(
    "❌ 热键注册失败: -3 (桌面没有提供全局热键; 可在桌面的键盘设置中把 zandrel --toggle 绑定到一个快捷键)");

struct ProgramRun {
    QTemporaryDir home;
    QProcess process;
    QString output;

    explicit ProgramRun(bool withXWayland) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        if (!withXWayland) {
            environment.remove(QStringLiteral("DISPLAY"));
        }
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZANDREL_PROGRAM), {});
    }
    ~ProgramRun() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool waitForLine(const QString& line, int milliseconds = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(line) && timer.elapsed() < milliseconds &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            output += QString::fromUtf8(process.readAll());
        }
        output += QString::fromUtf8(process.readAll());
        return output.contains(line);
    }

    int endWithSigterm() {
        if (process.processId() > 0) {
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        }
        if (!process.waitForFinished(20000)) {
            return -1;
        }
        output += QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The Qt platform plugins the process has loaded.
    QStringList loadedPlatformPlugins() const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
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
};

// The windows on the X server of DISPLAY (XWayland) whose _NET_WM_PID is `pid`.
int x11WindowsOf(qint64 pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return -1;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    int found = 0;
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &remaining, &data) == Success &&
            data) {
            found += count == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
            XFree(data);
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &childCount)) {
            pending.insert(pending.end(), children, children + childCount);
            if (children) {
                XFree(children);
            }
        }
    }
    XCloseDisplay(display);
    return found;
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
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.waitForLine(QStringLiteral("⚠️  uinput 不可用: /dev/uinput: ")))
        << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(
        QStringLiteral("🖥️  输入输出: XTest (XWayland 显示 %1: 按键只送达 X11 (XWayland) "
                       "窗口, 原生 Wayland 窗口收不到; uinput 不可用: /dev/uinput: ")
            .arg(qEnvironmentVariable("DISPLAY"))))
        << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(
        QStringLiteral("🔐 辅助功能权限: ⚠️ 受限 (按键只送达 X11 (XWayland) 窗口)")))
        << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(kNoHotKey)) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("✅ 热键已注册"))) << "no X11 grab posing as the hot key";

    const QStringList plugins = run.loadedPlatformPlugins();
    EXPECT_TRUE(plugins.contains(QStringLiteral("libqwayland-generic.so")))
        << plugins.join(' ').toStdString();
    EXPECT_FALSE(plugins.contains(QStringLiteral("libqxcb.so"))) << plugins.join(' ').toStdString();
    EXPECT_EQ(x11WindowsOf(run.process.processId()), 0) << "the window is a Wayland one";

    // Let the window draw, then weston takes its picture.
    testing_support::processEventsFor(std::chrono::seconds(1));
    EXPECT_TRUE(saveScreenshot(QStringLiteral("wayland-window.png")));
    EXPECT_EQ(run.endWithSigterm(), 0) << run.output.toStdString();
}

// A command-line run with no display at all: the verbs reach the program over the session bus.
struct Verb {
    int exitCode = -1;
    QString output;
};
Verb zandrel(const QStringList& arguments, bool withDisplays = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!withDisplays) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ZANDREL_PROGRAM), arguments);
    Verb verb;
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit) {
        verb.exitCode = process.exitCode();
    }
    verb.output = QString::fromUtf8(process.readAll());
    return verb;
}

TEST(WaylandProgram, TheCommandLineReachesTheProgramAndASecondStartHandsOver) {
    ProgramRun run(true);
    ASSERT_TRUE(run.waitForLine(kNoHotKey)) << run.output.toStdString();

    EXPECT_EQ(zandrel({QStringLiteral("--toggle")}).exitCode, 0);
    EXPECT_TRUE(run.waitForLine(QStringLiteral("🔄 已更新 8 个按键映射"))) << run.output.toStdString();
    const Verb status = zandrel({QStringLiteral("--status")});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(status.output.startsWith(QStringLiteral("✅ 按键映射: 开启\n")))
        << status.output.toStdString();

    const Verb second = zandrel({}, true);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, QStringLiteral("💡 Zandrel 已在运行: 已显示它的窗口\n"));

    EXPECT_EQ(zandrel({QStringLiteral("--quit")}).exitCode, 0);
    EXPECT_TRUE(run.process.waitForFinished(10000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
}

TEST(WaylandProgram, WithoutXWaylandOrUinputNothingIsPostedAndTheCardSaysDenied) {
    ProgramRun run(false);
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.waitForLine(QStringLiteral("🖥️  输入输出: none ("))) << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(QStringLiteral("🔐 辅助功能权限: ❌ 未授权"))) << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(kNoHotKey)) << run.output.toStdString();
    EXPECT_TRUE(run.loadedPlatformPlugins().contains(QStringLiteral("libqwayland-generic.so")));
    EXPECT_EQ(run.endWithSigterm(), 0) << run.output.toStdString();
}

}  // namespace
