// The command line and one instance per session, with real processes on a real session bus: a second start
// hands over to the first (which shows its window) and opens nothing, so a press still gives one tap; each
// verb does what the window would; without an instance or a bus the verbs say so; without a bus a lock file
// keeps one instance, and the lock of a killed one does not block the next start. The first instance is
// bench_app (the program with a virtual controller) where a press is needed, the program itself otherwise.
#include "common/Version.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramProcess.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"
#include "support/X11Display.h"
#include "support/XKeyReceiver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// After Xlib too, for the same reason.
#include "support/X11GrabProbe.h"

using namespace std::chrono_literals;
using testing_support::DisplayPtr;
using testing_support::Finished;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(ZANDREL_PROGRAM);
const QString kHarness = QStringLiteral(ZANDREL_HARNESS);
const QString kPushed = QStringLiteral("🔄 已更新 8 个按键映射");
const QString kCleared = QStringLiteral("🔄 已清空按键映射");
const QString kShownLine = QStringLiteral("💡 Zandrel 已在运行: 已显示它的窗口");
const QString kNoInstanceLine = QStringLiteral("❌ Zandrel 没有在运行");
// Lines only a start that opens the controllers, the output and the hot key prints.
const QStringList kStartLines = {QStringLiteral("输入输出"), QStringLiteral("应用启动"),
                                 QStringLiteral("热键")};

// The session's environment without a display: the verbs must not need one (a Qt GUI application would
// end at once without it).
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

Finished zandrel(const QStringList& arguments, const QProcessEnvironment& environment = withoutDisplay()) {
    return testing_support::runToEnd(kProgram, arguments, environment);
}

int occurrences(const QString& text, const QString& line) {
    return static_cast<int>(text.count(line));
}

// The first instance, started in a home of its own; ended with SIGTERM (in order) at the end of the test.
class Instance {
public:
    explicit Instance(const QString& program = kProgram) : m_program(program, m_home.path()) {}
    ~Instance() {
        if (m_program.isRunning()) {
            m_program.signal(SIGTERM);
            m_program.waitForExit(20s);
        }
    }
    ProgramProcess& program() { return m_program; }
    QString settingsFile() const { return m_home.path() + QStringLiteral("/Zandrel/Zandrel.conf"); }
    // Starts it and waits until its window is up (the hot-key line follows the window's first show).
    bool start(const QStringList& arguments = {}, const QString& readyLine = QStringLiteral("热键")) {
        return m_program.start(arguments) && m_program.waitForOutput(readyLine, 30s);
    }

private:
    QTemporaryDir m_home;
    ProgramProcess m_program;
};

// --- X helpers -----------------------------------------------------------------------------------------

// Whether `window` is above every other viewable top-level window.
bool isOnTop(Window window) {
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return false;
    }
    Window top = 0;  // children come bottom to top
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            top = children[i];
        }
    }
    if (children) {
        XFree(children);
    }
    return top == window;
}

// --- Tests ---------------------------------------------------------------------------------------------

TEST(ControlProgram, ASecondStartShowsTheFirstsWindowOpensNothingAndAPressStillTapsOnce) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    Instance first(kHarness);
    ASSERT_TRUE(first.start({"--pad", "--mapping", "--press-on-input"}, kPushed))
        << qPrintable(first.program().output());
    Window window = 0;
    ASSERT_TRUE(waitUntil([&] { return (window = mainWindowOf(first.program().pid())) != 0; }, 10s));

    XKeyReceiver receiver;  // comes on top of the first's window and takes the focus
    ASSERT_TRUE(receiver.isOpen()) << receiver.error();
    ASSERT_FALSE(isOnTop(window));

    QProcessEnvironment onTheDisplay = QProcessEnvironment::systemEnvironment();
    onTheDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Finished second = zandrel({}, onTheDisplay);
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.out + second.err);
    EXPECT_LT(second.milliseconds, 10000);
    std::printf("second start ended after %lld ms\n", static_cast<long long>(second.milliseconds));
    EXPECT_EQ(second.out.trimmed(), kShownLine) << "one line, and nothing opened: " << qPrintable(second.out);
    EXPECT_TRUE(waitUntil([&] { return isOnTop(window); }, 5s)) << "the first's window came to the front";

    receiver.focus();
    receiver.settle();
    receiver.clear();
    first.program().write("press\n");
    ASSERT_TRUE(receiver.waitForEvents(XKeyReceiver::Type::keyRelease, 1, 10s));
    receiver.settle(300ms);
    const auto presses = receiver.events(XKeyReceiver::Type::keyPress);
    ASSERT_EQ(presses.size(), 1u) << "two starts, one instance: one tap";
    EXPECT_EQ(presses.front().keysym, static_cast<unsigned long>(XK_space));
    EXPECT_EQ(receiver.events(XKeyReceiver::Type::keyRelease).size(), 1u);
}

TEST(ControlProgram, TwoStartsAtOnceGiveOneInstanceAndTheOtherHandsOver) {
    // The loser's Show may arrive while the winner is still making its objects: it is asked again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Instance a;
        Instance b;
        for (Instance* instance : {&a, &b}) {
            instance->program().environment().insert(QStringLiteral("QT_QPA_PLATFORM"),
                                                     QStringLiteral("offscreen"));
            ASSERT_TRUE(instance->program().start());
        }
        ASSERT_TRUE(waitUntil([&] { return !a.program().isRunning() || !b.program().isRunning(); }, 15s));
        ProgramProcess& ended = a.program().isRunning() ? b.program() : a.program();
        ProgramProcess& running = a.program().isRunning() ? a.program() : b.program();
        ended.waitForExit();
        EXPECT_EQ(ended.exitCode(), 0);
        EXPECT_EQ(ended.output(), kShownLine + QLatin1Char('\n'));
        EXPECT_TRUE(running.waitForOutput(QStringLiteral("应用启动"))) << qPrintable(running.output());
        EXPECT_TRUE(running.isRunning());
    }
}

TEST(ControlProgram, EachVerbDoesWhatTheWindowWouldAndStatusSaysSo) {
    Instance first(kHarness);
    first.program().environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(first.start({"--pad"}, QStringLiteral("成功连接手柄: ")))
        << qPrintable(first.program().output());
    const QRegularExpression attached(QStringLiteral("成功连接手柄: ([^\\n]*)"));
    const QString padName = attached.match(first.program().output()).captured(1);
    ASSERT_FALSE(padName.isEmpty());

    struct Step {
        QStringList arguments;
        int pushed;   // how often the instance has pushed the defaults after the step
        int cleared;  // and emptied the table
    };
    const std::vector<Step> steps = {
        {{"--status"}, 0, 0},  {{"--enable"}, 1, 0},  {{"--status"}, 1, 0},
        {{"--enable"}, 1, 0},  {{"--toggle"}, 1, 1},  {{"--toggle"}, 2, 1},
        {{"--disable"}, 2, 2}, {{"--disable"}, 2, 2}, {{"--status"}, 2, 2},
    };
    bool enabled = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arguments.join(' ').toStdString());
        const Finished verb = zandrel(step.arguments);
        EXPECT_EQ(verb.exitCode, 0) << qPrintable(verb.out + verb.err);
        EXPECT_TRUE(waitUntil([&] {
            const QString output = first.program().output();
            return occurrences(output, kPushed) == step.pushed &&
                   occurrences(output, kCleared) == step.cleared;
        })) << qPrintable(first.program().output());
        enabled = step.pushed > step.cleared;
        if (step.arguments.first() == QLatin1String("--status")) {
            EXPECT_EQ(verb.out, (enabled ? QStringLiteral("✅ 按键映射: 开启\n")
                                         : QStringLiteral("⏸️ 按键映射: 关闭\n")) +
                                    QStringLiteral("🎮 手柄: %1\n").arg(padName));
        } else {
            EXPECT_TRUE(verb.out.isEmpty()) << qPrintable(verb.out);
        }
    }
}

TEST(ControlProgram, QuitEndsTheInstanceInOrderAndAHeldTapIsStillReleased) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    XKeyReceiver receiver;
    ASSERT_TRUE(receiver.isOpen()) << receiver.error();
    Instance first(kHarness);
    // The window off screen, so the receiver keeps the focus; output goes through XTest on $DISPLAY.
    first.program().environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(first.start({"--pad", "--mapping", "--press-on-input"}, kPushed))
        << qPrintable(first.program().output());
    receiver.settle();
    receiver.clear();

    first.program().write("press\n");
    ASSERT_TRUE(receiver.waitForEvents(XKeyReceiver::Type::keyPress, 1, 10s));
    const Finished quit = zandrel({"--quit"});
    EXPECT_EQ(quit.exitCode, 0) << qPrintable(quit.out + quit.err);
    EXPECT_TRUE(quit.out.isEmpty()) << qPrintable(quit.out);
    // --quit returns once the instance has let go of the bus: a start right after is a start of its own.
    EXPECT_FALSE(QDBusConnection::sessionBus()
                     .interface()
                     ->isServiceRegistered(QStringLiteral("org.zandrel.Zandrel"))
                     .value());
    ASSERT_TRUE(first.program().waitForExit(5s));
    EXPECT_EQ(first.program().exitCode(), 0) << qPrintable(first.program().output());
    EXPECT_TRUE(receiver.waitForEvents(XKeyReceiver::Type::keyRelease, 1, 5s)) << "no key is left held";
    EXPECT_EQ(zandrel({"--status"}).exitCode, 1) << "nothing runs any more";
}

TEST(ControlProgram, WithoutAnInstanceOrABusEachVerbSaysSoAndExits1) {
    QProcessEnvironment noBus = withoutDisplay();
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                 QStringLiteral("unix:path=/nonexistent/zandrel-bus"));
    const std::vector<QStringList> verbs = {{"--toggle"},
                                            {"--enable"},
                                            {"--disable"},
                                            {"--show"},
                                            {"--quit"},
                                            {"--status"},
                                            {"--map", "buttonA=c+ctrl", "--hold"},
                                            {"--unmap", "buttonA"}};
    for (const QStringList& verb : verbs) {
        SCOPED_TRACE(verb.join(' ').toStdString());
        const Finished none = zandrel(verb);
        EXPECT_EQ(none.exitCode, 1);
        EXPECT_EQ(none.out, kNoInstanceLine + QLatin1Char('\n'));
        const Finished busless = zandrel(verb, noBus);
        EXPECT_EQ(busless.exitCode, 1);
        EXPECT_EQ(busless.out, QStringLiteral("❌ 没有 D-Bus 会话总线: 无法联系正在运行的 Zandrel\n"));
    }
}

TEST(ControlProgram, HelpVersionAndUsageErrorsNeedNoDisplay) {
    const Finished help = zandrel({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Usage: "))) << qPrintable(help.out);
    for (const char* option : {"--help", "--version", "--menu-bar", "--toggle", "--enable", "--disable",
                               "--show", "--quit", "--status", "--release", "--map <BUTTON=KEY>", "--hold",
                               "--unmap <BUTTON>", "--autostart <on|off>"}) {
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
    }
    const Finished version = zandrel({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("zandrel " ZANDREL_VERSION "\n"));

    const std::vector<QStringList> wrong = {
        {"--bogus"},
        {"-x"},
        {"stray"},
        {"--toggle", "--status"},
        {"--release", "--quit"},
        {"--autostart"},
        {"--autostart", "maybe"},
        {"--menu-bar", "--toggle"},
        {"--autostart", "on", "--quit"},
        {"--hold"},
        {"--hold", "--toggle"},
        {"--map", "buttonA=c", "--unmap", "buttonB"},
        {"--map", "buttonA=c", "--menu-bar"},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Finished usage = zandrel(arguments);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_TRUE(usage.out.isEmpty()) << qPrintable(usage.out);
        EXPECT_TRUE(usage.err.contains(QStringLiteral("Usage: "))) << qPrintable(usage.err);
    }
}

TEST(ControlProgram, WithoutASessionBusALockFileKeepsOneInstanceAndAKilledOnesLockDoesNotBlock) {
    struct Case {
        const char* name;
        std::optional<QString> busAddress;  // none: unset
    };
    for (const Case& c : {Case{"bus address unset", std::nullopt},
                          Case{"bus unreachable", QStringLiteral("unix:path=/nonexistent/zandrel-bus")}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        ASSERT_TRUE(
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Offscreen, with no display and no bus: nothing else stands in for the lock.
        const auto withoutBus = [&](QProcessEnvironment environment) {
            environment.remove(QStringLiteral("DISPLAY"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            if (c.busAddress) {
                environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), *c.busAddress);
            }
            return environment;
        };
        const QProcessEnvironment environment = withoutBus(withoutDisplay());
        const auto startFirst = [&](Instance& instance) {
            instance.program().environment() = withoutBus(instance.program().environment());
            return instance.start({}, QStringLiteral("应用启动"));
        };
        const QString lockFile = runtime.filePath(QStringLiteral("org.zandrel.Zandrel.lock"));
        const QString refused =
            QStringLiteral("💡 Zandrel 已在运行 (锁文件 %1; 没有 D-Bus 会话总线, 无法显示它的窗口)\n")
                .arg(lockFile);

        auto first = std::make_unique<Instance>();
        ASSERT_TRUE(startFirst(*first)) << qPrintable(first->program().output());
        ASSERT_TRUE(QFile::exists(lockFile));
        const Finished second = zandrel({}, environment);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.out, refused);

        // Held all day: a lock's age never makes it stale while its owner lives.
        QFile lock(lockFile);
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        lock.close();
        const Finished later = zandrel({}, environment);
        EXPECT_EQ(later.exitCode, 0);
        EXPECT_EQ(later.out, refused);

        // A killed instance leaves its lock behind; the next start finds it stale and takes over.
        first->program().signal(SIGKILL);
        ASSERT_TRUE(first->program().waitForExit());
        ASSERT_TRUE(QFile::exists(lockFile));
        Instance next;
        EXPECT_TRUE(startFirst(next)) << qPrintable(next.program().output());
    }
}

}  // namespace

namespace {

// The mapping list document the instance stored, as another program reads the settings file.
QByteArray storedMappings(const QString& file,
                          const QString& key = QStringLiteral("gamepad_keyboard_mappings")) {
    return QSettings(file, QSettings::IniFormat).value(key).toByteArray();
}

}  // namespace

// --map and --unmap change the running instance's list as its key picker does: stored at once (the list in
// use while mapping is on); a value they cannot take prints one line, exits 2 and changes nothing.
TEST(ControlProgram, MapAndUnmapChangeTheRunningInstancesListAndBadValuesChangeNothing) {
    Instance first;
    ASSERT_TRUE(first.start()) << qPrintable(first.program().output());
    ASSERT_EQ(zandrel({"--enable"}).exitCode, 0);
    const struct {
        QStringList arguments;
        const char* mappings;
        const char* mouseMappings;
    } steps[] = {
        {{"--map", "buttonA=c+ctrl+shift", "--hold"},
         R"([{"gamepadButton":"buttonA","keyboardKey":"c","modifiers":["ctrl","shift"],"behavior":"hold"},)",
         nullptr},
        {{"--map", "menu=mouse-right"},
         nullptr,
         R"([{"gamepadButton":"menu","mouseButton":"mouse-right","position":8}])"},
        {{"--map", "buttonB=f5"}, R"({"gamepadButton":"buttonB","keyboardKey":"f5"})", nullptr},
        {{"--unmap", "menu"}, nullptr, "[]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.arguments.join(' ').toStdString());
        const Finished verb = zandrel(step.arguments);
        EXPECT_EQ(verb.exitCode, 0) << qPrintable(verb.out + verb.err);
        EXPECT_TRUE(verb.out.isEmpty() && verb.err.isEmpty()) << qPrintable(verb.out + verb.err);
        if (step.mappings) {
            EXPECT_TRUE(storedMappings(first.settingsFile()).contains(step.mappings))
                << storedMappings(first.settingsFile()).toStdString();
        }
        if (step.mouseMappings) {
            EXPECT_EQ(storedMappings(first.settingsFile(), QStringLiteral("gamepad_mouse_mappings")),
                      step.mouseMappings);
        }
    }
    // Each change reached the mapping in use: the enable's push, then two for each --map (its own and the
    // list's change notice, as for a key picked in the window) and one for the --unmap.
    EXPECT_TRUE(waitUntil([&] {
        return occurrences(first.program().output(), QStringLiteral("🔄 已更新")) == 8;
    })) << qPrintable(first.program().output());

    const QByteArray before = storedMappings(first.settingsFile());
    const std::vector<QStringList> bad = {
        {"--map", "buttonA"},
        {"--map", "buttonZ=c"},
        {"--map", "buttonA=ENTER"},
        {"--map", "buttonA=c+hyper"},
        {"--map", "buttonA=c+"},
        {"--map", "buttonA=ctrl+c"},
        {"--map", "buttonA=mouse-back"},
        {"--unmap", "start"},
        {"--map", "a=b", "--map", "c=d"},
        // Near the longest argument the kernel passes: the line still quotes only the start of it.
        {"--map", "buttonA=" + QString(100000, QLatin1Char('c'))},
        {"--map", "buttonA=c" + QStringLiteral("+ctrl").repeated(20000)},
        {"--unmap", QString(100000, QLatin1Char('b'))},
    };
    for (const QStringList& arguments : bad) {
        SCOPED_TRACE(arguments.join(' ').left(80).toStdString());
        const Finished verb = zandrel(arguments);
        EXPECT_EQ(verb.exitCode, 2);
        EXPECT_TRUE(verb.out.isEmpty()) << qPrintable(verb.out);
        EXPECT_EQ(verb.err.count(QLatin1Char('\n')), 1) << qPrintable(verb.err.left(300));
        EXPECT_TRUE(verb.err.endsWith(QLatin1Char('\n')));
        EXPECT_LT(verb.err.size(), 300) << qPrintable(verb.err.left(300));
    }
    EXPECT_EQ(storedMappings(first.settingsFile()), before);
    EXPECT_EQ(occurrences(first.program().output(), QStringLiteral("🔄 已更新")), 8);
}

// The running program on a bus of the test's own, sent a 10 MB button name again and again: each refusal is
// a short reply, and the program goes on taking calls.
TEST(ControlProgram, ATenMegabyteValueGetsAShortRefusalEachTime) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    Instance first;
    first.program().environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    first.program().environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(first.start({}, QStringLiteral("应用启动"))) << qPrintable(first.program().output());
    QDBusConnection caller = bus.connect(QStringLiteral("oversize-caller"));
    ASSERT_TRUE(caller.isConnected());
    const auto setMapping = [&](const QString& button) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.zandrel.Zandrel"), QStringLiteral("/org/zandrel/Zandrel"),
            QStringLiteral("org.zandrel.Zandrel1"), QStringLiteral("SetMapping"));
        message.setArguments({button, QStringLiteral("f5"), QStringList{}, QStringLiteral("tap")});
        return caller.call(message, QDBus::Block, 30000);
    };

    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    for (int call = 0; call < 5; ++call) {
        SCOPED_TRACE(call);
        const QDBusMessage reply = setMapping(huge);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
        EXPECT_LT(reply.errorMessage().size(), 300) << qPrintable(reply.errorMessage().left(300));
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("…' (10485760 characters)")))
            << qPrintable(reply.errorMessage().left(300));
    }
    EXPECT_EQ(setMapping(QStringLiteral("buttonY")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(
        storedMappings(first.settingsFile()).contains(R"({"gamepadButton":"buttonY","keyboardKey":"f5"})"))
        << storedMappings(first.settingsFile()).toStdString();
}

namespace {

// Whether the X server has the key of `keysym` down.
bool isKeyDown(Display* display, KeySym keysym) {
    char keys[32];
    XQueryKeymap(display, keys);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    return (keys[code / 8] >> (code % 8)) & 1;
}

// A user's key through XTest on `display`, synced.
void key(Display* display, KeySym keysym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down, CurrentTime);
    XSync(display, False);
}

// Super + Shift + M pressed and released, each key a few milliseconds apart (no shared time stamps).
void pressHotkey(Display* display) {
    for (const KeySym keysym : {XK_Super_L, XK_Shift_L, XK_m}) {
        key(display, keysym, true);
        processEventsFor(5ms);
    }
    for (const KeySym keysym : {XK_m, XK_Shift_L, XK_Super_L}) {
        key(display, keysym, false);
        processEventsFor(5ms);
    }
}

}  // namespace

// A button mapped to a HOLD of Ctrl + C and held: the X server's modifier state has our Ctrl in it when the
// user presses Super + Shift + M, and the hot key still switches mapping off (which lets go of the hold
// while M is down); the next press switches it on again.
TEST(ControlProgram, TheHotKeyWorksWhileAHoldOfOursKeepsCtrlDown) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    const DisplayPtr connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    ASSERT_NE(display, nullptr);
    Instance first(kHarness);
    first.program().environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(first.start({"--pad", "--mapping", "--press-on-input"}, QStringLiteral("✅ 热键已注册")))
        << qPrintable(first.program().output());
    ASSERT_TRUE(first.program().waitForOutput(kPushed)) << qPrintable(first.program().output());
    ASSERT_EQ(zandrel({"--map", "buttonA=c+ctrl", "--hold"}).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] {
        return occurrences(first.program().output(), QStringLiteral("🔄 已更新")) == 3;
    })) << qPrintable(first.program().output());

    first.program().write("down\n");
    ASSERT_TRUE(waitUntil([&] { return isKeyDown(display, XK_Control_L) && isKeyDown(display, XK_c); }))
        << qPrintable(first.program().output());
    // The output's word about Ctrl reaches the hot key on the program's main thread a moment later: a
    // press before that goes to the window in front, so the user presses again. (A probe grab from here
    // could itself take the combination from the program as it grabs.)
    bool toggled = false;
    for (int attempt = 0; attempt < 10 && !toggled; ++attempt) {
        pressHotkey(display);
        toggled = waitUntil([&] { return occurrences(first.program().output(), kCleared) > 0; }, 2s);
    }
    EXPECT_TRUE(toggled) << qPrintable(first.program().output());
    EXPECT_TRUE(waitUntil([&] { return !isKeyDown(display, XK_Control_L) && !isKeyDown(display, XK_c); }))
        << "mapping off lets go of the hold";
    first.program().write("up\n");
    EXPECT_TRUE(waitUntil([] { return testing_support::isFreeToGrabM(Mod4Mask | ShiftMask | ControlMask); }))
        << "the combination with Ctrl is free again once the hold has let go";

    const int pushed = occurrences(first.program().output(), kPushed);
    pressHotkey(display);
    EXPECT_TRUE(waitUntil([&] { return occurrences(first.program().output(), kPushed) == pushed + 1; }))
        << qPrintable(first.program().output());
    key(display, XK_m, true);
    key(display, XK_m, false);
    processEventsFor(200ms);
    EXPECT_EQ(occurrences(first.program().output(), kCleared), 1) << "one press, one toggle; M alone is none";
}
