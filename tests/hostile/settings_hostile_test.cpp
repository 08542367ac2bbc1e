// The real program started on settings files a user could end up with: damaged, huge, or unwritable.
// Each time it must start, say what it found on standard output, and leave the user's bytes somewhere
// they can be recovered: untouched, copied beside the file, or kept under the "unreadable" key.
#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/HostileProgram.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <csignal>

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

// The mapping value as QSettings reads it from `fileBytes`.
QByteArray mappingValueIn(const QByteArray& fileBytes) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Zandrel.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fileBytes);
    file.close();
    const auto value = QSettingsStore(path).value(MappingStore::kSettingsKey);
    return value ? value->toByteArray() : QByteArray();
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
        // QSettings reads a file cut inside a value up to the cut: the partial value is what is kept.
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
        HostileProgram program(QStringLiteral(ZANDREL_PROGRAM), home.path());
        // No display: the program's X clients (hot key, output) stay off the display tests' server.
        program.environment().remove(QStringLiteral("DISPLAY"));
        program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
            EXPECT_EQ(output.contains(line), c.lines.contains(line)) << qPrintable(line) << "\n"
                                                                     << qPrintable(output);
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
