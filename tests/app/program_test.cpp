// The program itself, as a separate process: it starts with scratch settings, says what it could and could
// not set up, carries on, and ends in order on SIGTERM and SIGINT with exit status 0.
#include "support/PrivateXServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct ProgramRun {
    QTemporaryDir home;
    QProcess process;
    QString output;

    explicit ProgramRun(const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const QString& key : extra.keys()) {
            environment.insert(key, extra.value(key));
        }
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    void start() { process.start(QStringLiteral(ZANDREL_PROGRAM), {}); }
    ~ProgramRun() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Reads until `line` appears, for at most `milliseconds`.
    bool waitForLine(const QString& line, int milliseconds = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(line)) {
            if (timer.elapsed() > milliseconds || process.state() == QProcess::NotRunning) {
                output += QString::fromUtf8(process.readAll());
                return output.contains(line);
            }
            process.waitForReadyRead(100);
            output += QString::fromUtf8(process.readAll());
        }
        return true;
    }

    // Sends `signalNumber` and waits for the exit; the exit status, or -1 when it did not end in order.
    int endWith(int signalNumber) {
        // processId() is 0 once the child has ended, and kill(0, …) would signal the whole process group
        // (ctest and scripts/test with it).
        if (process.processId() > 0) {
            ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        }
        if (!process.waitForFinished(20000)) {
            return -1;
        }
        output += QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST(Program, StartsOnTheDisplayAndEndsInOrderOnSigterm) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.waitForLine(QStringLiteral("应用启动"))) << run.output.toStdString();
    EXPECT_TRUE(run.waitForLine(QStringLiteral("✅ 热键已注册: Super + Shift + M")))
        << run.output.toStdString();
    EXPECT_EQ(run.endWith(SIGTERM), 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("🛑 收到 SIGTERM，正在退出")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("🔓 热键已注销")))
        << "the hot key is released on the way out";
    EXPECT_FALSE(run.output.contains(QStringLiteral("startup\t"))) << "no start-up trace unless asked";
}

// ZANDREL_STARTUP_TRACE=1: one line per start-up step, in order, each with the time since main() began
// (never going back) and the step's own time, up to the first frame; the hot key is registered after it.
TEST(Program, TheStartupTraceTimesEachStepUpToTheFirstFrame) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    QProcessEnvironment trace;
    trace.insert(QStringLiteral("ZANDREL_STARTUP_TRACE"), QStringLiteral("1"));
    ProgramRun run(trace);
    run.start();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("热键已注册"))) << run.output.toStdString();
    QStringList steps;
    double since = 0.0;
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() != QLatin1String("startup")) {
            continue;
        }
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        bool sinceOk = false, tookOk = false;
        const double at = fields[2].toDouble(&sinceOk);
        const double took = fields[3].toDouble(&tookOk);
        ASSERT_TRUE(sinceOk && tookOk && took >= 0.0 && at >= since) << line.toStdString();
        since = at;
        steps << fields[1];
    }
    const QStringList expected{
        QStringLiteral("Qt application"),
        QStringLiteral("single instance"),
        QStringLiteral("settings and interface language"),
        QStringLiteral("SDL and the device scan"),
        QStringLiteral("output backend"),
        QStringLiteral("hot-key backend"),
        QStringLiteral("managers, store and control interface"),
        QStringLiteral("window and panels"),
        QStringLiteral("installed files checked"),
        QStringLiteral("window shown"),
        QStringLiteral("first frame"),
    };
    EXPECT_EQ(steps, expected) << run.output.toStdString();
    EXPECT_LT(run.output.indexOf(QStringLiteral("startup\tfirst frame")),
              run.output.indexOf(QStringLiteral("热键已注册")))
        << "the hot key waits for the first frame";
    EXPECT_EQ(run.endWith(SIGTERM), 0) << run.output.toStdString();
}

TEST(Program, EndsInOrderOnSigint) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    run.start();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("热键已注册"))) << run.output.toStdString();
    EXPECT_EQ(run.endWith(SIGINT), 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("🛑 收到 SIGINT，正在退出")));
}

// A gamecontrollerdb.txt of 50 000 lines takes SDL the better part of a minute to add: the window comes
// on screen (the hot key is registered then) before the file is in, and SIGTERM ends the program in order
// half-way through it.
TEST(Program, AHugeMappingFileDelaysNeitherTheWindowNorTheEnd) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    ASSERT_TRUE(QDir().mkpath(run.home.filePath(QStringLiteral("config/Zandrel"))));
    QFile file(run.home.filePath(QStringLiteral("config/Zandrel/gamecontrollerdb.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50000; ++i) {
        file.write(
            QStringLiteral("03000000%1000000%1000000000000,Pad %2,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n")
                .arg(i, 8, 16, QLatin1Char('0'))
                .arg(i)
                .toUtf8());
    }
    file.close();
    run.start();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("热键已注册"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("个手柄映射"))) << run.output.toStdString();
    EXPECT_EQ(run.endWith(SIGTERM), 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("个手柄映射"))) << "the end waited for the file";
}

TEST(Program, CarriesOnWithoutAnXDisplayAndWithUnwritableSettings) {
    QProcessEnvironment headless;
    headless.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    headless.insert(QStringLiteral("DISPLAY"), QString());
    ProgramRun run(headless);
    // A settings location that cannot be created: a file stands where the directory should be.
    QFile blocker(run.home.filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run.start();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("热键注册失败"))) << run.output.toStdString();
    EXPECT_EQ(run.endWith(SIGTERM), 0) << run.output.toStdString();
}

// A bare X server resets when its last client leaves and refuses clients meanwhile. The program's own check
// for a display must not be that last client: started as the first client of such a server, it comes up.
TEST(Program, StartsAsTheFirstClientOfAServerThatResetsWhenItsLastClientLeaves) {
    PrivateXServer server(PrivateXServer::Reset::whenLastClientLeaves);
    ASSERT_TRUE(server.isRunning());
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE(start);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        ProgramRun run(environment);
        run.start();
        EXPECT_TRUE(run.waitForLine(QStringLiteral("热键已注册"))) << run.output.toStdString();
        EXPECT_EQ(run.endWith(SIGTERM), 0) << run.output.toStdString();
    }
}

// Qt aborts (status 134, "Reinstalling the application may fix this problem") when no platform finds a
// display; the program says there is none and exits with status 1 instead.
TEST(Program, WithoutADisplaySaysSoAndExitsWithStatusOne) {
    struct Case {
        const char* name;
        const char* display;
        const char* waylandDisplay;
        const char* platform;  // QT_QPA_PLATFORM; empty: Qt's own choice
    };
    const QByteArray xDisplay = qgetenv("DISPLAY");
    const Case cases[] = {
        {"neither variable", "", "", ""},
        {"an X server that is not there", ":177", "", ""},
        {"a compositor socket that is not there", "", "zandrel-test-no-compositor", ""},
        {"Wayland asked for, only X there", xDisplay.constData(), "", "wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(c.display));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromUtf8(c.waylandDisplay));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString());
        if (*c.platform) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(c.platform));
        }
        ProgramRun run(environment);
        run.start();
        ASSERT_TRUE(run.process.waitForFinished(20000));
        run.output += QString::fromUtf8(run.process.readAll());
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.process.exitCode(), 1) << run.output.toStdString();
        EXPECT_EQ(run.output.count(QStringLiteral("❌ 没有可用的显示器")), 1) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("Reinstalling"))) << run.output.toStdString();
    }
}

}  // namespace
