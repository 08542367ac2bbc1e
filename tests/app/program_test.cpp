// The program itself, as a separate process: it starts with scratch settings, says what it could and could
// not set up, carries on, and ends in order on SIGTERM and SIGINT with exit status 0.
#include "support/MappingDatabase.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// The program in a scratch home of its own, its settings under home/config, on Qt's own choice of platform
// unless `extra` names one; standard error with standard output.
struct ProgramRun {
    QTemporaryDir home;
    ProgramProcess program{QStringLiteral(ZANDREL_PROGRAM), home.filePath(QStringLiteral("config")),
                           home.path()};

    explicit ProgramRun(const QProcessEnvironment& extra = {}) {
        program.environment().remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const QString& key : extra.keys()) {
            program.environment().insert(key, extra.value(key));
        }
        program.mergeStandardError();
    }
};

TEST(Program, StartsOnTheDisplayAndEndsInOrderOnSigterm) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    ASSERT_TRUE(run.program.start());
    EXPECT_TRUE(run.program.waitForOutput(QStringLiteral("应用启动"), 20s))
        << run.program.output().toStdString();
    EXPECT_TRUE(run.program.waitForOutput(QStringLiteral("✅ 热键已注册: Super + Shift + M"), 20s))
        << run.program.output().toStdString();
    EXPECT_EQ(run.program.endWith(SIGTERM), 0) << run.program.output().toStdString();
    EXPECT_TRUE(run.program.output().contains(QStringLiteral("🛑 收到 SIGTERM，正在退出")))
        << run.program.output().toStdString();
    EXPECT_TRUE(run.program.output().contains(QStringLiteral("🔓 热键已注销")))
        << "the hot key is released on the way out";
    EXPECT_FALSE(run.program.output().contains(QStringLiteral("startup\t")))
        << "no start-up trace unless asked";
}

// ZANDREL_STARTUP_TRACE=1: one line per start-up step, in order, each with the time since main() began
// (never going back) and the step's own time, up to the first frame; the hot key is registered after it.
TEST(Program, TheStartupTraceTimesEachStepUpToTheFirstFrame) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    QProcessEnvironment trace;
    trace.insert(QStringLiteral("ZANDREL_STARTUP_TRACE"), QStringLiteral("1"));
    ProgramRun run(trace);
    ASSERT_TRUE(run.program.start());
    ASSERT_TRUE(run.program.waitForOutput(QStringLiteral("热键已注册"), 20s))
        << run.program.output().toStdString();
    QStringList steps;
    double since = 0.0;
    for (const QString& line : run.program.output().split(QLatin1Char('\n'))) {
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
    EXPECT_EQ(steps, expected) << run.program.output().toStdString();
    EXPECT_LT(run.program.output().indexOf(QStringLiteral("startup\tfirst frame")),
              run.program.output().indexOf(QStringLiteral("热键已注册")))
        << "the hot key waits for the first frame";
    EXPECT_EQ(run.program.endWith(SIGTERM), 0) << run.program.output().toStdString();
}

TEST(Program, EndsInOrderOnSigint) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    ASSERT_TRUE(run.program.start());
    ASSERT_TRUE(run.program.waitForOutput(QStringLiteral("热键已注册"), 20s))
        << run.program.output().toStdString();
    EXPECT_EQ(run.program.endWith(SIGINT), 0) << run.program.output().toStdString();
    EXPECT_TRUE(run.program.output().contains(QStringLiteral("🛑 收到 SIGINT，正在退出")));
}

// A gamecontrollerdb.txt of 50 000 lines takes SDL the better part of a minute to add: the window comes
// on screen (the hot key is registered then) before the file is in, and SIGTERM ends the program in order
// half-way through it.
TEST(Program, AHugeMappingFileDelaysNeitherTheWindowNorTheEnd) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ProgramRun run;
    ASSERT_TRUE(QDir().mkpath(run.home.filePath(QStringLiteral("config/Zandrel"))));
    ASSERT_TRUE(testing_support::writeMappingDatabase(
        run.home.filePath(QStringLiteral("config/Zandrel/gamecontrollerdb.txt")), 50000));
    ASSERT_TRUE(run.program.start());
    ASSERT_TRUE(run.program.waitForOutput(QStringLiteral("热键已注册"), 20s))
        << run.program.output().toStdString();
    EXPECT_FALSE(run.program.output().contains(QStringLiteral("个手柄映射")))
        << run.program.output().toStdString();
    EXPECT_EQ(run.program.endWith(SIGTERM), 0) << run.program.output().toStdString();
    EXPECT_FALSE(run.program.output().contains(QStringLiteral("个手柄映射")))
        << "the end waited for the file";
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
    ASSERT_TRUE(run.program.start());
    ASSERT_TRUE(run.program.waitForOutput(QStringLiteral("热键注册失败"), 20s))
        << run.program.output().toStdString();
    EXPECT_EQ(run.program.endWith(SIGTERM), 0) << run.program.output().toStdString();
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
        ASSERT_TRUE(run.program.start());
        EXPECT_TRUE(run.program.waitForOutput(QStringLiteral("热键已注册"), 20s))
            << run.program.output().toStdString();
        EXPECT_EQ(run.program.endWith(SIGTERM), 0) << run.program.output().toStdString();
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
        ASSERT_TRUE(run.program.start());
        ASSERT_TRUE(run.program.waitForExit(20s));
        EXPECT_EQ(run.program.exitCode(), 1) << run.program.output().toStdString();
        EXPECT_EQ(run.program.output().count(QStringLiteral("❌ 没有可用的显示器")), 1)
            << run.program.output().toStdString();
        EXPECT_FALSE(run.program.output().contains(QStringLiteral("Reinstalling")))
            << run.program.output().toStdString();
    }
}

}  // namespace
