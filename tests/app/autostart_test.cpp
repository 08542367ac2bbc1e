// Starting at login: `zandrel --autostart on|off` writes and removes exactly the autostart entry, in
// $XDG_CONFIG_HOME (or ~/.config), as a valid desktop entry that starts this program in menu-bar mode; the
// program's path goes into its Exec key quoted and escaped as the desktop entry format wants.
#include "app/Autostart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kEntryName = QStringLiteral("autostart/org.zandrel.Zandrel.desktop");

struct Finished {
    int exitCode = -1;
    QString out;
};

// The program with `configHome` as XDG_CONFIG_HOME (unset when empty) and `home` as HOME, no display.
Finished autostart(const QString& program, const QString& value, const QString& configHome,
                   const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (!configHome.isEmpty()) {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    }
    environment.insert(QStringLiteral("HOME"), home);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--autostart"), value});
    Finished finished;
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit) {
        finished.exitCode = process.exitCode();
    }
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    return finished;
}

// Every file under `directory`, relative to it.
QStringList filesUnder(const QString& directory) {
    QStringList files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(directory).relativeFilePath(it.next());
    }
    return files;
}

// desktop-file-validate's complaints; empty for a valid entry.
QString validate(const QString& path) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    validator.waitForFinished(20000);
    const QString report = QString::fromUtf8(validator.readAll());
    return validator.exitCode() == 0 ? report
                                     : QStringLiteral("exit %1: %2").arg(validator.exitCode()).arg(report);
}

QString execLineOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5));
        }
    }
    return {};
}

TEST(Autostart, ExecArgumentsAreQuotedAndEscapedAsTheDesktopEntryFormatSays) {
    struct Case {
        const char* path;
        const char* written;  // as it stands in the file
    };
    const std::vector<Case> cases = {
        {"/usr/bin/zandrel", "/usr/bin/zandrel"},
        {"/opt/my apps/zandrel", R"("/opt/my apps/zandrel")"},
        {"/opt/100%/zandrel", "/opt/100%%/zandrel"},
        {"/opt/it's/zandrel", R"("/opt/it's/zandrel")"},
        {"/opt/~me/zandrel", R"("/opt/~me/zandrel")"},
        {"/opt/a\"b/zandrel", R"("/opt/a\\"b/zandrel")"},
        {"/opt/$HOME/zandrel", R"("/opt/\\$HOME/zandrel")"},
        {"/opt/`id`/zandrel", R"("/opt/\\`id\\`/zandrel")"},
        {"/opt/back\\slash/zandrel", R"("/opt/back\\\\slash/zandrel")"},
        {"/opt/5% & more/zandrel", R"("/opt/5%% & more/zandrel")"},
        {"/opt/目录/zandrel", "/opt/目录/zandrel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autostart::execArgument(QString::fromUtf8(c.path)).toStdString(), c.written) << c.path;
    }
}

TEST(Autostart, TheEntryStartsTheProgramInMenuBarModeAndAPathADesktopEntryCannotHoldIsRefused) {
    EXPECT_EQ(autostart::entryFor(QStringLiteral("/usr/bin/zandrel")),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Zandrel\n"
                         "Comment=Use a game controller as keyboard and mouse\n"
                         "Icon=org.zandrel.Zandrel\n"
                         "TryExec=/usr/bin/zandrel\n"
                         "Exec=/usr/bin/zandrel --menu-bar\n"
                         "Terminal=false\n"));
    EXPECT_FALSE(autostart::entryFor(QStringLiteral("/opt/two\nlines/zandrel")).has_value());
    EXPECT_FALSE(autostart::entryFor(QStringLiteral("/opt/tab\there/zandrel")).has_value());
}

TEST(Autostart, OnWritesExactlyTheEntryAndOffRemovesIt) {
    QTemporaryDir config;
    QTemporaryDir home;
    const QString entry = config.filePath(kEntryName);
    const QString program = QFileInfo(QStringLiteral(ZANDREL_PROGRAM)).canonicalFilePath();

    for (int round = 0; round < 2; ++round) {  // the second time replaces the entry with the same one
        const Finished on =
            autostart(QStringLiteral(ZANDREL_PROGRAM), QStringLiteral("on"), config.path(), home.path());
        EXPECT_EQ(on.exitCode, 0);
        EXPECT_EQ(on.out, QStringLiteral("✅ 已开启登录时自动启动 (菜单栏模式): %1\n").arg(entry));
        EXPECT_EQ(filesUnder(config.path()), QStringList{kEntryName});
        EXPECT_EQ(filesUnder(home.path()), QStringList{});
    }
    EXPECT_EQ(validate(entry), QString());
    EXPECT_EQ(execLineOf(entry), program + QStringLiteral(" --menu-bar"));

    for (int round = 0; round < 2; ++round) {  // off when it is off already is no error
        const Finished off =
            autostart(QStringLiteral(ZANDREL_PROGRAM), QStringLiteral("off"), config.path(), home.path());
        EXPECT_EQ(off.exitCode, 0);
        EXPECT_EQ(off.out, QStringLiteral("✅ 已关闭登录时自动启动: %1 已不存在\n").arg(entry));
        EXPECT_EQ(filesUnder(config.path()), QStringList{});
    }
}

TEST(Autostart, WithoutXdgConfigHomeTheEntryGoesUnderTheHomesConfigAndAFailureIsReported) {
    QTemporaryDir home;
    const Finished on =
        autostart(QStringLiteral(ZANDREL_PROGRAM), QStringLiteral("on"), QString(), home.path());
    EXPECT_EQ(on.exitCode, 0);
    EXPECT_EQ(filesUnder(home.path()), QStringList{QStringLiteral(".config/") + kEntryName});

    // A file where the configuration folder should be: nothing can be written (root included).
    QTemporaryDir blocked;
    const QString notAFolder = blocked.filePath(QStringLiteral("config"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Finished failed =
        autostart(QStringLiteral(ZANDREL_PROGRAM), QStringLiteral("on"), notAFolder, home.path());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(
        failed.out.startsWith(QStringLiteral("❌ 无法写入自动启动文件 %1/%2: ").arg(notAFolder, kEntryName)))
        << qPrintable(failed.out);
}

TEST(Autostart, AProgramAtAPathWithReservedCharactersGetsAValidEntry) {
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("my \"apps\" $HOME 100%"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/zandrel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANDREL_PROGRAM), copy));
    QTemporaryDir config;
    const Finished on = autostart(copy, QStringLiteral("on"), config.path(), scratch.path());
    ASSERT_EQ(on.exitCode, 0) << qPrintable(on.out);
    const QString entry = config.filePath(kEntryName);
    EXPECT_EQ(validate(entry), QString());
    EXPECT_EQ(execLineOf(entry),
              QStringLiteral("\"%1/my \\\\\"apps\\\\\" \\\\$HOME 100%%/zandrel\" --menu-bar")
                  .arg(QFileInfo(scratch.path()).canonicalFilePath()));
}

}  // namespace
