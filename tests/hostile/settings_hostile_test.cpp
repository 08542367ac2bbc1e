// The real program started on settings files a user could end up with: damaged, huge, or unwritable.
// Each time it must start, say what it found on standard output, and leave the user's bytes somewhere
// they can be recovered: untouched, copied beside the file, or kept under the "unreadable" key.
#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <csignal>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace {

enum class Kept { unchanged, fileCopy, unreadableKey };

struct Case {
    const char* name;
    QByteArray file;  // the whole settings file as the user has it
    Kept kept;
    QByteArray document;  // for unreadableKey: the mapping value that must be kept
    QStringList lines;    // texts the program must print (each on some line)
    bool readOnly = false;
};

// A settings file as the program writes it, with `document` as the mapping value.
QByteArray settingsFileWith(const QByteArray& document) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Zandrel.conf"));
    {
        QSettingsStore settings(path);
        settings.setValue(MappingStore::kSettingsKey, document);
        settings.setValue(QStringLiteral("AppLanguage"), QStringLiteral("中文"));
        settings.sync();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The mapping value's text in `fileBytes`, as the store keeps it.
QByteArray mappingValueIn(const QByteArray& fileBytes) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Zandrel.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fileBytes);
    file.close();
    return QSettingsStore(path).storedText(MappingStore::kSettingsKey).value_or(QByteArray());
}

QByteArray recordsDocument(int count) {
    QList<ButtonMapping> mappings;
    for (int i = 0; i < count; ++i) {
        mappings.append(ButtonMapping(kAllGamepadButtons[i % kGamepadButtonCount],
                                      kAllKeyboardKeys[i % kKeyboardKeyCount]));
    }
    return encodeMappingDocument(mappings);
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(9);
    for (char& byte : bytes) {
        byte = static_cast<char>(random.bounded(256));
    }
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kUnreadableMapping = QStringLiteral("⚠️  无法读取已保存的按键映射");
const QString kUnparsableFile = QStringLiteral("⚠️  设置文件无法解析");
const QString kSaveFailed = QStringLiteral("❌ 按键映射保存失败");
const QString kKeptUnder = QStringLiteral("原数据已保存到");
const QString kFileUnchanged = QStringLiteral("已保存的映射未改动");
const QString kNotRegular = QStringLiteral("⚠️  设置文件不是普通文件");
// Printed once the start-up has gone past the settings.
const QString kScanned = QStringLiteral("🔍 检查手柄连接");

// The program on settings under `home`, without a display.
void prepare(ProgramProcess& program) {
    // No display: the program's X clients (hot key, output) stay off the display tests' server.
    program.environment().remove(QStringLiteral("DISPLAY"));
    program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

}  // namespace

TEST(SettingsHostileTest, TheProgramStartsSaysWhatItFoundAndKeepsTheUsersBytes) {
    const QByteArray defaults = encodeMappingDocument(MappingStore::defaultMappings());
    const QByteArray truncatedDocument = defaults.left(defaults.size() / 2);
    const QByteArray deepDocument(10 * 1024 * 1024, '[');
    const QByteArray wholeFile = settingsFileWith(defaults);
    const Case cases[] = {
        {"truncated document",
         settingsFileWith(truncatedDocument),
         Kept::unreadableKey,
         truncatedDocument,
         {kUnreadableMapping}},
        // A file cut inside a value: the value's text up to the cut is what is kept.
        {"truncated file",
         wholeFile.left(wholeFile.size() / 2),
         Kept::unreadableKey,
         mappingValueIn(wholeFile.left(wholeFile.size() / 2)),
         {kUnreadableMapping}},
        {"binary garbage", randomBytes(64 * 1024), Kept::fileCopy, {}, {kUnparsableFile}},
        {"10 MB document",
         settingsFileWith(deepDocument),
         Kept::unreadableKey,
         deepDocument,
         {kUnreadableMapping}},
        {"10 000 records", settingsFileWith(recordsDocument(10000)), Kept::unchanged, {}, {}},
        {"unwritable file",
         settingsFileWith(truncatedDocument),
         Kept::unchanged,
         {},
         {kUnreadableMapping, kSaveFailed},
         true},
        // The parse error does not hide the failed save.
        {"unparsable and unwritable",
         randomBytes(64 * 1024),
         Kept::unchanged,
         {},
         {kUnparsableFile, kSaveFailed},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString directory = home.filePath(QStringLiteral("Zandrel"));
        const QString path = directory + QStringLiteral("/Zandrel.conf");
        ASSERT_TRUE(QDir().mkpath(directory));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        ProgramProcess program(QStringLiteral(ZANDREL_PROGRAM), home.path());
        prepare(program);
        if (c.readOnly) {
            // Root ignores permissions: the program then runs as nobody.
            chmod(qPrintable(home.path()), 0755);
            chmod(qPrintable(directory), 0555);
            chmod(qPrintable(path), 0444);
            program.dropRootPrivileges();
        }
        ASSERT_TRUE(program.start());
        for (const QString& line : c.lines) {
            EXPECT_TRUE(program.waitForOutput(line, std::chrono::seconds(60))) << qPrintable(line);
        }
        // Started, and still running: not ended by what it read.
        testing_support::processEventsFor(std::chrono::milliseconds(1500));
        EXPECT_TRUE(program.isRunning()) << qPrintable(program.output());
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForExit());
        // The settings lines it prints are exactly the expected ones (other lines, about the missing
        // controller or output, are not this test's business).
        const QString output = program.output();
        for (const QString& line : {kUnreadableMapping, kUnparsableFile, kSaveFailed}) {
            EXPECT_EQ(output.count(line), c.lines.contains(line) ? 1 : 0) << qPrintable(line) << "\n"
                                                                          << qPrintable(output);
        }
        if (c.readOnly) {
            // Nothing was written: no line may say something was kept, and the one save that failed, the
            // defaults' at the start, says the stored mappings are unchanged.
            EXPECT_FALSE(output.contains(kKeptUnder)) << qPrintable(output);
            EXPECT_TRUE(output.contains(kFileUnchanged)) << qPrintable(output);
        }

        switch (c.kept) {
            case Kept::unchanged:
                EXPECT_EQ(readFile(path), c.file);
                break;
            case Kept::fileCopy:
                EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), c.file);
                break;
            case Kept::unreadableKey: {
                QSettingsStore settings(path);
                const auto kept = settings.value(MappingStore::kUnreadableKey);
                ASSERT_TRUE(kept.has_value());
                EXPECT_EQ(kept->toByteArray(), c.document);
                break;
            }
        }
        if (c.readOnly) {
            chmod(qPrintable(directory), 0755);
        }
    }
}

// What is at the settings path is no regular file: a FIFO nobody writes (opening it to read would wait
// for a writer), a link to /dev/zero (endless bytes), a folder. The program says so, starts at once on
// its defaults, and neither reads nor writes there.
TEST(SettingsHostileTest, ASettingsPathThatIsNoRegularFileIsNeitherReadNorWritten) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        std::function<bool(const QString&)> unchanged;
    } cases[] = {
        {"FIFO", [](const QString& path) { return mkfifo(qPrintable(path), 0666) == 0; },
         [](const QString& path) {
             struct stat status {};
             return stat(qPrintable(path), &status) == 0 && S_ISFIFO(status.st_mode);
         }},
        {"link to /dev/zero",
         [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
         [](const QString& path) { return QFileInfo(path).symLinkTarget() == QStringLiteral("/dev/zero"); }},
        {"folder", [](const QString& path) { return QDir().mkpath(path); },
         [](const QString& path) { return QDir(path).isEmpty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString directory = home.filePath(QStringLiteral("Zandrel"));
        const QString path = directory + QStringLiteral("/Zandrel.conf");
        ASSERT_TRUE(QDir().mkpath(directory));
        ASSERT_TRUE(c.make(path));
        ProgramProcess program(QStringLiteral(ZANDREL_PROGRAM), home.path());
        prepare(program);
        // Never as root: a program that wrote through the link would replace /dev/zero.
        chmod(qPrintable(home.path()), 0755);
        program.dropRootPrivileges();
        ASSERT_TRUE(program.start());
        EXPECT_TRUE(program.waitForOutput(kNotRegular)) << qPrintable(program.output());
        EXPECT_TRUE(program.waitForOutput(kScanned)) << qPrintable(program.output());
        EXPECT_TRUE(program.waitForOutput(kSaveFailed)) << qPrintable(program.output());
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForExit());
        EXPECT_TRUE(c.unchanged(path));
    }
}

// Another program replaces the settings file with garbage while Zandrel runs: Zandrel keeps the bytes
// beside it and replaces the file with its defaults, as it would at a start on that file.
TEST(SettingsHostileTest, AFileReplacedWhileTheProgramRunsIsKeptAndLoaded) {
    QTemporaryDir home;
    const QString directory = home.filePath(QStringLiteral("Zandrel"));
    const QString path = directory + QStringLiteral("/Zandrel.conf");
    ASSERT_TRUE(QDir().mkpath(directory));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settingsFileWith(recordsDocument(3)));
    }
    ProgramProcess program(QStringLiteral(ZANDREL_PROGRAM), home.path());
    prepare(program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitForOutput(kScanned)) << qPrintable(program.output());
    const QByteArray garbage = randomBytes(4096);
    {
        QFile file(path + QStringLiteral(".new"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    ASSERT_EQ(std::rename(qPrintable(path + QStringLiteral(".new")), qPrintable(path)), 0);
    EXPECT_TRUE(program.waitForOutput(kUnparsableFile)) << qPrintable(program.output());
    EXPECT_TRUE(testing_support::waitUntil([&] { return readFile(path) != garbage; }));
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), garbage);
    const auto stored = QSettingsStore(path).value(MappingStore::kSettingsKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toByteArray(), encodeMappingDocument(MappingStore::defaultMappings()));
    EXPECT_TRUE(program.isRunning());
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForExit());
}
