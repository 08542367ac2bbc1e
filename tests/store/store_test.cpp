#include "common/RegularFile.h"
#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/FakeKeyValueStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

using testing_support::CapturedStdout;
using testing_support::ScratchSettings;

namespace {

const QByteArray kDefaultDocument =
    R"([{"gamepadButton":"buttonA","keyboardKey":"space"},{"gamepadButton":"buttonB","keyboardKey":"escape"},)"
    R"({"gamepadButton":"buttonX","keyboardKey":"returnKey"},{"gamepadButton":"buttonY","keyboardKey":"tab"},)"
    R"({"gamepadButton":"dpadUp","keyboardKey":"upArrow"},{"gamepadButton":"dpadDown","keyboardKey":"downArrow"},)"
    R"({"gamepadButton":"dpadLeft","keyboardKey":"leftArrow"},)"
    R"({"gamepadButton":"dpadRight","keyboardKey":"rightArrow"}])";

QByteArray storedDocument(const QString& path) {
    QSettingsStore settings(path);
    const auto value = settings.value(MappingStore::kSettingsKey);
    return value ? value->toByteArray() : QByteArray();
}

void seed(const QString& path, const QVariant& value) {
    QSettingsStore settings(path);
    settings.setValue(MappingStore::kSettingsKey, value);
    ASSERT_TRUE(settings.sync());
}

}  // namespace

TEST(MappingStoreTest, FirstStartInstallsAndSavesTheDefaults) {
    ScratchSettings scratch;
    {
        QSettingsStore settings(scratch.filePath());
        MappingStore store(settings);
        EXPECT_EQ(store.mappings(), MappingStore::defaultMappings());
    }
    EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument);
    // The value is a byte blob in the file, not a string.
    QFile file(scratch.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("gamepad_keyboard_mappings=\"@ByteArray("));
    // Nothing is stored for mouse records while there are none.
    EXPECT_FALSE(bytes.contains("gamepad_mouse_mappings"));
}

TEST(MappingStoreTest, RestartReadsTheListBackInOrderWithNewIds) {
    ScratchSettings scratch;
    QList<ButtonMapping> before;
    {
        QSettingsStore settings(scratch.filePath());
        MappingStore store(settings);
        store.updateMapping(GamepadButton::leftShoulder, KeyboardKey::q);
        before = store.mappings();
    }
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    EXPECT_EQ(store.mappings(), before);
    EXPECT_EQ(store.mappings().size(), 9);
    EXPECT_NE(store.mappings().front().id, before.front().id);
}

// Stored values that give the defaults at start; all but the valid empty list keep the user's bytes.
TEST(MappingStoreTest, UndecodableValuesGiveTheDefaultsAndAreKept) {
    struct Case {
        const char* name;
        QVariant stored;
        bool kept;
    };
    const Case cases[] = {
        {"empty list", QByteArray("[]"), false},
        {"garbage", QByteArray("\x01\xff garbage"), true},
        {"truncated", kDefaultDocument.left(40), true},
        {"wrong member type", QByteArray(R"([{"gamepadButton":"buttonA","keyboardKey":1}])"), true},
        {"unknown raw value", QByteArray(R"([{"gamepadButton":"buttonA","keyboardKey":"ENTER"}])"), true},
        {"a string, not a blob", QStringLiteral("[]"), true},
    };
    for (const Case& c : cases) {
        ScratchSettings scratch;
        seed(scratch.filePath(), c.stored);
        CapturedStdout out;
        {
            QSettingsStore settings(scratch.filePath());
            MappingStore store(settings);
            EXPECT_EQ(store.mappings(), MappingStore::defaultMappings()) << c.name;
        }
        EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument) << c.name;
        QSettingsStore settings(scratch.filePath());
        const auto kept = settings.value(MappingStore::kUnreadableKey);
        EXPECT_EQ(kept.has_value(), c.kept) << c.name;
        if (c.kept) {
            const QByteArray original = c.stored.typeId() == QMetaType::QByteArray
                                            ? c.stored.toByteArray()
                                            : c.stored.toString().toUtf8();
            EXPECT_EQ(kept->toByteArray(), original) << c.name;
            ASSERT_EQ(out.lines().size(), 1) << c.name;
            EXPECT_TRUE(out.lines().front().startsWith("⚠️")) << c.name;
            EXPECT_TRUE(out.text().contains(MappingStore::kUnreadableKey)) << c.name;
        } else {
            EXPECT_TRUE(out.text().isEmpty()) << c.name;
        }
    }
}

TEST(MappingStoreTest, DuplicatesLoadUnchangedAndOnlyTheFirstIsReadOrReplaced) {
    ScratchSettings scratch;
    seed(scratch.filePath(), QByteArray(R"([{"gamepadButton":"buttonB","keyboardKey":"escape"},)"
                                        R"({"gamepadButton":"menu","keyboardKey":"tab"},)"
                                        R"({"gamepadButton":"buttonB","keyboardKey":"space"}])"));
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    ASSERT_EQ(store.mappings().size(), 3);
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonB), KeyboardKey::escape);
    store.updateMapping(GamepadButton::buttonB, KeyboardKey::f1);
    const QList<ButtonMapping> expected = {{GamepadButton::buttonB, KeyboardKey::f1},
                                           {GamepadButton::menu, KeyboardKey::tab},
                                           {GamepadButton::buttonB, KeyboardKey::space}};
    EXPECT_EQ(store.mappings(), expected);
    EXPECT_EQ(storedDocument(scratch.filePath()), encodeMappingDocument(expected));
}

TEST(MappingStoreTest, UpdateReplacesInPlaceOrAppendsAndNotifiesOnce) {
    ScratchSettings scratch;
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    QSignalSpy changes(&store, &MappingStore::mappingsChanged);
    const QUuid firstId = store.mappings().front().id;

    store.updateMapping(GamepadButton::buttonA, KeyboardKey::a);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(store.mappings().size(), 8);
    EXPECT_EQ(store.mappings().front(), ButtonMapping(GamepadButton::buttonA, KeyboardKey::a));
    EXPECT_NE(store.mappings().front().id, firstId);

    store.updateMapping(GamepadButton::leftShoulder, KeyboardKey::q);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(store.mappings().back(), ButtonMapping(GamepadButton::leftShoulder, KeyboardKey::q));
    EXPECT_EQ(storedDocument(scratch.filePath()), encodeMappingDocument(store.mappings()));

    EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonX), KeyboardKey::returnKey);
    EXPECT_FALSE(store.getKeyboardKey(GamepadButton::menu));
}

TEST(MappingStoreTest, RemoveDropsEveryRecordOfTheButtonAndSaves) {
    ScratchSettings scratch;
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    store.updateMapping(GamepadButton::menu, KeyboardKey::tab);
    QSignalSpy changes(&store, &MappingStore::mappingsChanged);
    store.removeMapping(GamepadButton::buttonB);
    store.removeMapping(GamepadButton::options);  // has none: no change
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(store.getKeyboardKey(GamepadButton::buttonB));
    EXPECT_EQ(store.mappings().size(), 8);
    EXPECT_EQ(storedDocument(scratch.filePath()), encodeMappingDocument(store.mappings()));
}

TEST(MappingStoreTest, AnUnwritableLocationIsReportedAndTheChangeIsKeptInMemory) {
    ScratchSettings scratch;
    // A settings path below a regular file cannot be created, also for root.
    QFile blocker(scratch.directory.filePath("not-a-directory"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettingsStore settings(blocker.fileName() + "/Zandrel.conf");
    CapturedStdout out;
    MappingStore store(settings);
    store.updateMapping(GamepadButton::menu, KeyboardKey::f5);
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::menu), KeyboardKey::f5);
    const QStringList lines = out.lines();
    ASSERT_EQ(lines.size(), 2);  // the first save of the defaults and the update
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith("❌")) << line.toStdString();
        EXPECT_TRUE(line.contains("not-a-directory")) << line.toStdString();
    }
}

TEST(SettingsFileTest, AnUnparsableFileIsKeptBesideTheNewOne) {
    ScratchSettings scratch;
    const QByteArray garbage("\x00\x01\xff\xfe garbage [[[ \n=\n", 20);
    {
        QFile file(scratch.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    CapturedStdout out;
    {
        QSettingsStore settings(scratch.filePath());
        MappingStore store(settings);
        EXPECT_EQ(store.mappings(), MappingStore::defaultMappings());
    }
    const QStringList lines = out.lines();
    ASSERT_EQ(lines.size(), 1);  // the kept copy; the save itself succeeds
    EXPECT_TRUE(lines.front().startsWith("⚠️"));
    QFile kept(scratch.filePath() + ".unreadable");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument);
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `bytes` as another program's editor does: a new file renamed over the old one.
void replaceFromOutside(const QString& path, const QByteArray& bytes) {
    writeFile(path + ".new", bytes);
    ASSERT_TRUE(std::rename(qPrintable(path + ".new"), qPrintable(path)) == 0);
}

const QList<ButtonMapping> kOutsideList = {{GamepadButton::menu, KeyboardKey::f5},
                                           {GamepadButton::buttonX, KeyboardKey::q}};

}  // namespace

// QSettings reads a hand-written value as a list (an unquoted comma), a string with its escapes and
// comments undone, or a value of another type: what is kept is the text the file holds, in a form that
// reads back as those bytes, also through QSettings itself.
TEST(MappingStoreTest, AValueThatIsNoByteArrayIsKeptAsWrittenInTheFile) {
    const struct {
        const char* name;
        QByteArray line;
        QByteArray kept;
    } cases[] = {
        {"hand-written JSON",
         R"(gamepad_keyboard_mappings=[{"gamepadButton":"buttonA","keyboardKey":"space"}])",
         R"([{"gamepadButton":"buttonA","keyboardKey":"space"}])"},
        {"an unquoted byte array with commas",
         R"(gamepad_keyboard_mappings=@ByteArray([{"gamepadButton":"buttonA","keyboardKey":"space"}]))",
         R"(@ByteArray([{"gamepadButton":"buttonA","keyboardKey":"space"}]))"},
        {"words", "gamepad_keyboard_mappings = space, escape ,tab", "space, escape ,tab"},
        {"quoted parts", R"(gamepad_keyboard_mappings="a,b", c)", R"("a,b", c)"},
        {"a comment", "gamepad_keyboard_mappings=a;b", "a;b"},
        {"an escape", R"(gamepad_keyboard_mappings="[\x4e2d]\q")", R"("[\x4e2d]\q")"},
        {"another type", "gamepad_keyboard_mappings=@Rect(1 2 3 4)", "@Rect(1 2 3 4)"},
        {"no type", "gamepad_keyboard_mappings=@Variant(\\0\\0\\0\\x7f)", "@Variant(\\0\\0\\0\\x7f)"},
        {"continued", "gamepad_keyboard_mappings=[1,\\\n2]", "[1,\\\n2]"},
    };
    for (const auto& c : cases) {
        ScratchSettings scratch;
        writeFile(scratch.filePath(), "[General]\nAppLanguage=EN\n" + c.line + "\n");
        CapturedStdout out;
        {
            QSettingsStore settings(scratch.filePath());
            MappingStore store(settings);
            EXPECT_EQ(store.mappings(), MappingStore::defaultMappings()) << c.name;
        }
        EXPECT_EQ(QSettingsStore(scratch.filePath()).value(MappingStore::kUnreadableKey),
                  std::optional<QVariant>(c.kept))
            << c.name;
        EXPECT_EQ(QSettings(scratch.filePath(), QSettings::IniFormat).value(MappingStore::kUnreadableKey),
                  QVariant(c.kept))
            << c.name;
        EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument) << c.name;
        ASSERT_EQ(out.lines().size(), 1) << c.name;
        EXPECT_TRUE(out.lines().front().contains("not a byte blob")) << c.name;
        EXPECT_TRUE(out.lines().front().contains("已保存到 " + MappingStore::kUnreadableKey)) << c.name;
    }
}

// Each save says whether it reached the disk: a failure is not hidden by an earlier parse error, and
// a save that succeeds after failures is not reported as failed.
TEST(MappingStoreTest, EachSaveReportsItsOwnResult) {
    ScratchSettings scratch;
    const QString directory = scratch.directory.filePath("settings");
    const QString path = directory + "/Zandrel.conf";
    // A regular file where the folder should be: nothing can be written below it, also by root.
    writeFile(directory, "not a folder");
    CapturedStdout out;
    QSettingsStore settings(path);
    MappingStore store(settings);
    store.updateMapping(GamepadButton::menu, KeyboardKey::f5);
    ASSERT_EQ(out.lines().size(), 2);  // the defaults' save and the update
    // The way cleared, as after freeing a full disk.
    ASSERT_TRUE(QFile::remove(directory));
    ASSERT_TRUE(QDir().mkpath(directory));
    store.updateMapping(GamepadButton::options, KeyboardKey::f6);
    EXPECT_EQ(out.lines().size(), 2) << qPrintable(out.text());
    EXPECT_EQ(storedDocument(path), encodeMappingDocument(store.mappings()));
    EXPECT_EQ(store.getKeyboardKey(GamepadButton::menu), KeyboardKey::f5);
}

// A change another program makes to the file is taken in as a load would take it: the list follows it,
// and the next save keeps it (and the other program's other values) instead of writing over it.
TEST(MappingStoreTest, AnOutsideChangeIsLoadedAndTheNextSaveKeepsIt) {
    ScratchSettings scratch;
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    QSignalSpy changes(&store, &MappingStore::mappingsChanged);
    {
        QTemporaryDir other;
        const QString otherPath = other.filePath("Zandrel.conf");
        {
            QSettingsStore otherProgram(otherPath);
            otherProgram.setValue(MappingStore::kSettingsKey, encodeMappingDocument(kOutsideList));
            otherProgram.setValue("AppLanguage", QStringLiteral("中文"));
        }
        replaceFromOutside(scratch.filePath(), fileBytes(otherPath));
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return store.mappings() == kOutsideList; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(settings.value("AppLanguage"), std::optional<QVariant>(QStringLiteral("中文")));

    store.updateMapping(GamepadButton::buttonY, KeyboardKey::tab);
    const QList<ButtonMapping> expected =
        kOutsideList + QList<ButtonMapping>{{GamepadButton::buttonY, KeyboardKey::tab}};
    EXPECT_EQ(storedDocument(scratch.filePath()), encodeMappingDocument(expected));
    EXPECT_EQ(QSettingsStore(scratch.filePath()).value("AppLanguage"),
              std::optional<QVariant>(QStringLiteral("中文")));
    // The program's own writes are no outside change.
    testing_support::processEventsFor(std::chrono::milliseconds(600));
    EXPECT_EQ(changes.count(), 2);
}

// A file replaced by one QSettings cannot parse: the bytes are kept beside it before the defaults, loaded
// and saved as at a start on such a file, replace it. A file removed: the defaults are saved again.
TEST(MappingStoreTest, AnOutsideFileOfGarbageIsKeptBesideAndADeletedOneIsWrittenAgain) {
    ScratchSettings scratch;
    seed(scratch.filePath(), encodeMappingDocument(kOutsideList));
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    ASSERT_EQ(store.mappings(), kOutsideList);
    CapturedStdout out;
    const QByteArray garbage("\x00\x01\xff\xfe garbage [[[ \n=\n", 20);
    replaceFromOutside(scratch.filePath(), garbage);
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return store.mappings() == MappingStore::defaultMappings(); }));
    EXPECT_EQ(fileBytes(scratch.filePath() + ".unreadable"), garbage);
    EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument);
    ASSERT_EQ(out.lines().size(), 1) << qPrintable(out.text());
    EXPECT_TRUE(out.lines().front().startsWith("⚠️  设置文件无法解析"));

    ASSERT_TRUE(QFile::remove(scratch.filePath()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFile::exists(scratch.filePath()); }));
    EXPECT_EQ(storedDocument(scratch.filePath()), kDefaultDocument);
}

// The reader the settings and the mapping database share: only a regular file is read, and nothing
// blocks on what is not one.
TEST(RegularFileTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    using Outcome = RegularFileRead::Outcome;
    QTemporaryDir directory;
    const QString regular = directory.filePath("regular");
    writeFile(regular, "bytes");
    const QString fifo = directory.filePath("fifo");
    ASSERT_EQ(mkfifo(qPrintable(fifo), 0600), 0);
    const auto link = [&](const char* name, const QString& target) {
        const QString path = directory.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    const struct {
        QString path;
        Outcome outcome;
    } cases[] = {
        {regular, Outcome::read},
        {link("link", regular), Outcome::read},
        {directory.filePath("absent"), Outcome::missing},
        {link("dangling", directory.filePath("absent")), Outcome::missing},
        {fifo, Outcome::notRegular},
        {link("zero", "/dev/zero"), Outcome::notRegular},
        {directory.path(), Outcome::notRegular},
    };
    for (const auto& c : cases) {
        const RegularFileRead read = readRegularFile(c.path);
        EXPECT_EQ(read.outcome, c.outcome) << qPrintable(c.path);
        EXPECT_EQ(read.bytes, c.outcome == Outcome::read ? QByteArray("bytes") : QByteArray())
            << qPrintable(c.path);
    }
}

// The settings file where QSettings keeps it, worked out without opening anything.
TEST(SettingsFileTest, TheUsersFileIsWhereQSettingsKeepsIt) {
    EXPECT_EQ(QSettingsStore::userFilePath(),
              QSettings(QSettings::NativeFormat, QSettings::UserScope, "Zandrel", "Zandrel").fileName());
}

// What another program stores is loaded as at the start: a list it can read replaces the list (one
// notification; none when it is the same list), anything else gives the defaults, saved, with
// undecodable bytes kept.
TEST(MappingStoreTest, AnOutsideChangeIsLoadedAsAtTheStart) {
    const QByteArray outside = encodeMappingDocument(kOutsideList);
    const struct {
        const char* name;
        std::optional<QVariant> stored;
        QList<ButtonMapping> expected;
        int notifications;
        std::optional<QByteArray> kept;
    } cases[] = {
        {"another list", QVariant(outside), kOutsideList, 1, std::nullopt},
        {"the same list", QVariant(encodeMappingDocument(MappingStore::defaultMappings())),
         MappingStore::defaultMappings(), 0, std::nullopt},
        {"garbage", QVariant(QByteArray("[{")), MappingStore::defaultMappings(), 0, QByteArray("[{")},
        {"an empty list", QVariant(QByteArray("[]")), MappingStore::defaultMappings(), 0, std::nullopt},
        {"removed", std::nullopt, MappingStore::defaultMappings(), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeKeyValueStore settings;
        MappingStore store(settings);
        QSignalSpy changes(&store, &MappingStore::mappingsChanged);
        CapturedStdout out;
        settings.values.insert(MappingStore::kSettingsKey, QByteArray("stale"));
        if (c.stored) {
            settings.changeOutside(MappingStore::kSettingsKey, *c.stored);
        } else {
            settings.values.remove(MappingStore::kSettingsKey);
            settings.changedOutside();
        }
        EXPECT_EQ(store.mappings(), c.expected) << c.name;
        EXPECT_EQ(changes.count(), c.notifications) << c.name;
        // Whatever the list is now, it is what is stored.
        EXPECT_EQ(settings.values.value(MappingStore::kSettingsKey).toByteArray(),
                  encodeMappingDocument(c.expected))
            << c.name;
        EXPECT_EQ(settings.values.contains(MappingStore::kUnreadableKey), c.kept.has_value()) << c.name;
        if (c.kept) {
            EXPECT_EQ(settings.values.value(MappingStore::kUnreadableKey).toByteArray(), *c.kept) << c.name;
        }
        EXPECT_EQ(out.lines().size(), c.kept ? 1 : 0) << c.name;
    }
    // A store gone no longer answers.
    FakeKeyValueStore settings;
    { MappingStore store(settings); }
    EXPECT_FALSE(settings.changedOutside);
}

// A disk that fills up and is freed again, for real: a small tmpfs in a mount namespace of the test's own
// (root only; elsewhere the test is skipped, and EachSaveReportsItsOwnResult covers the same logic). On
// the full disk the save fails, says so and leaves the file as it was.
TEST(MappingStoreTest, AfterAFullDiskIsFreedTheNextSaveSucceedsAndSaysNothing) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        GTEST_SKIP() << "needs root for a tmpfs of its own";
    }
    QTemporaryDir directory;
    ASSERT_EQ(mount("tmpfs", qPrintable(directory.path()), "tmpfs", 0, "size=256k"), 0);
    const std::unique_ptr<QTemporaryDir, void (*)(QTemporaryDir*)> unmount(
        &directory, [](QTemporaryDir* mounted) { umount2(qPrintable(mounted->path()), MNT_DETACH); });
    const QString path = directory.filePath("Zandrel.conf");
    CapturedStdout out;
    QSettingsStore settings(path);
    MappingStore store(settings);
    ASSERT_TRUE(out.text().isEmpty()) << qPrintable(out.text());
    // Fill the disk to the last block.
    const QString filler = directory.filePath("filler");
    {
        QFile file(filler);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    store.updateMapping(GamepadButton::menu, KeyboardKey::f5);
    ASSERT_EQ(out.lines().size(), 1);
    EXPECT_TRUE(out.lines().front().startsWith("❌")) << qPrintable(out.text());
    EXPECT_EQ(storedDocument(path), kDefaultDocument);

    ASSERT_TRUE(QFile::remove(filler));
    store.updateMapping(GamepadButton::options, KeyboardKey::f6);
    EXPECT_EQ(out.lines().size(), 1) << qPrintable(out.text());
    EXPECT_EQ(storedDocument(path), encodeMappingDocument(store.mappings()));
}

// A value stored again that the file holds already is not written (the language read at the start is
// stored again at every start); a value the file does not hold is, also when the file changed a moment
// ago and the store has not read the change yet.
TEST(SettingsFileTest, OnlyWhatTheFileDoesNotHoldIsWritten) {
    ScratchSettings scratch;
    const auto inode = [&] {
        struct stat status {};
        return stat(qPrintable(scratch.filePath()), &status) == 0 ? status.st_ino : 0;
    };
    {
        QSettingsStore settings(scratch.filePath());
        settings.setValue("AppLanguage", QStringLiteral("中文"));
    }
    const auto written = inode();
    ASSERT_NE(written, 0u);
    QSettingsStore settings(scratch.filePath());
    settings.setValue("AppLanguage", QStringLiteral("中文"));
    EXPECT_TRUE(settings.sync());
    EXPECT_EQ(inode(), written);

    QTemporaryDir other;
    {
        QSettingsStore otherProgram(other.filePath("Zandrel.conf"));
        otherProgram.setValue("AppLanguage", QStringLiteral("EN"));
    }
    replaceFromOutside(scratch.filePath(), fileBytes(other.filePath("Zandrel.conf")));
    settings.setValue("AppLanguage", QStringLiteral("中文"));
    EXPECT_EQ(QSettingsStore(scratch.filePath()).value("AppLanguage"),
              std::optional<QVariant>(QStringLiteral("中文")));
}

namespace {

MappingAction ctrlHold(KeyboardKey key) {
    return MappingAction{key, KeyModifiers().with(KeyModifier::ctrl), MappingBehavior::hold};
}

QByteArray storedMouseDocument(const QString& path) {
    const auto value = QSettingsStore(path).value(MappingStore::kMouseSettingsKey);
    return value ? value->toByteArray() : QByteArray();
}

}  // namespace

// Chords, holds and mouse targets are saved and read back after a restart; the main document keeps
// today's form for every plain tap, and the last mouse record gone leaves an empty mouse document.
TEST(MappingStoreTest, ExtendedMappingsAreSavedAndReadBack) {
    ScratchSettings scratch;
    QList<ButtonMapping> before;
    {
        QSettingsStore settings(scratch.filePath());
        MappingStore store(settings);
        store.updateMapping(GamepadButton::buttonB, ctrlHold(KeyboardKey::c));
        store.updateMapping(GamepadButton::leftTrigger,
                            MappingAction{MouseButton::left, {}, MappingBehavior::tap});
        store.updateMapping(GamepadButton::buttonA,
                            MappingAction{MouseButton::right, {}, MappingBehavior::hold});
        before = store.mappings();
        EXPECT_EQ(store.action(GamepadButton::buttonB), ctrlHold(KeyboardKey::c));
        EXPECT_EQ(store.getKeyboardKey(GamepadButton::buttonB), KeyboardKey::c);
        EXPECT_FALSE(store.getKeyboardKey(GamepadButton::buttonA));
    }
    EXPECT_EQ(storedDocument(scratch.filePath()), encodeMappingDocument(before));
    EXPECT_TRUE(storedDocument(scratch.filePath())
                    .startsWith(R"([{"gamepadButton":"buttonB","keyboardKey":"c","modifiers":["ctrl"],)"
                                R"("behavior":"hold"})"));
    EXPECT_EQ(storedMouseDocument(scratch.filePath()),
              R"([{"gamepadButton":"buttonA","mouseButton":"mouse-right","position":0,"behavior":"hold"},)"
              R"({"gamepadButton":"leftTrigger","mouseButton":"mouse-left","position":8}])");
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    EXPECT_EQ(store.mappings(), before);

    store.removeMapping(GamepadButton::leftTrigger);
    store.updateMapping(GamepadButton::buttonA, KeyboardKey::space);
    EXPECT_EQ(storedMouseDocument(scratch.filePath()), "[]");
    EXPECT_EQ(store.mappings().front(), ButtonMapping(GamepadButton::buttonA, KeyboardKey::space));
}

// Mouse records that cannot be read are left out, their bytes kept; the key records load as stored. When
// the main document cannot be read or is gone, the mouse records go with it, their bytes kept too.
TEST(MappingStoreTest, UnreadableMouseRecordsAreKeptAndTheKeyRecordsStay) {
    const QByteArray keys = encodeMappingDocument(kOutsideList);
    const QByteArray badMouse = R"([{"gamepadButton":"menu","mouseButton":"mouse-back","position":0}])";
    const QByteArray goodMouse = R"([{"gamepadButton":"menu","mouseButton":"mouse-left","position":0}])";
    const struct {
        const char* name;
        QByteArray main;
        QByteArray mouse;
        QList<ButtonMapping> expected;
    } cases[] = {
        {"bad mouse document", keys, badMouse, kOutsideList},
        {"bad main document", "[{", goodMouse, MappingStore::defaultMappings()},
        {"no main document", QByteArray(), goodMouse, MappingStore::defaultMappings()},
    };
    for (const auto& c : cases) {
        FakeKeyValueStore settings;
        if (!c.main.isNull()) {
            settings.values.insert(MappingStore::kSettingsKey, c.main);
        }
        settings.values.insert(MappingStore::kMouseSettingsKey, c.mouse);
        CapturedStdout out;
        MappingStore store(settings);
        EXPECT_EQ(store.mappings(), c.expected) << c.name;
        EXPECT_EQ(settings.values.value(MappingStore::kMouseUnreadableKey).toByteArray(), c.mouse) << c.name;
        EXPECT_EQ(settings.values.value(MappingStore::kMouseSettingsKey).toByteArray(), "[]") << c.name;
        EXPECT_EQ(settings.values.value(MappingStore::kSettingsKey).toByteArray(),
                  encodeMappingDocument(c.expected))
            << c.name;
        ASSERT_EQ(out.lines().size(), c.main.isNull() ? 0 : 1) << c.name;
        if (!c.main.isNull()) {
            EXPECT_TRUE(out.lines().front().startsWith("⚠️")) << c.name;
            // The defaults are in use only when the main document is what cannot be read.
            EXPECT_EQ(out.lines().front().contains("改用默认映射"), c.expected != kOutsideList) << c.name;
            EXPECT_EQ(out.lines().front().contains("按键映射不变"), c.expected == kOutsideList) << c.name;
        }
    }
}

// Another program's change of the mouse document alone is loaded like one of the main document.
TEST(MappingStoreTest, AnOutsideChangeOfTheMouseRecordsIsLoaded) {
    FakeKeyValueStore settings;
    MappingStore store(settings);
    QSignalSpy changes(&store, &MappingStore::mappingsChanged);
    settings.changeOutside(
        MappingStore::kMouseSettingsKey,
        QByteArray(R"([{"gamepadButton":"menu","mouseButton":"mouse-middle","position":0}])"));
    ASSERT_EQ(store.mappings().size(), 9);
    EXPECT_EQ(
        store.mappings().front(),
        ButtonMapping(GamepadButton::menu, MappingAction{MouseButton::middle, {}, MappingBehavior::tap}));
    EXPECT_EQ(changes.count(), 1);
}

// A record with a modifier or behaviour this version does not know (a newer Zandrel's) is a plain tap of its
// key, with one line naming it; the rest of the list loads as stored, and the next save writes that record
// back as it was, with every member this version does not know.
TEST(MappingStoreTest, AnUnknownExtendedValueMakesThatRecordAPlainTapAndSurvivesTheNextSave) {
    const QByteArray newer = R"({"gamepadButton":"buttonX","keyboardKey":"c","behavior":"turbo","rate":30})";
    const QByteArray stored = R"([{"gamepadButton":"buttonA","keyboardKey":"space","id":"1"},)" + newer +
                              R"(,{"gamepadButton":"buttonB","keyboardKey":"w","modifiers":["ctrl"]}])";
    ScratchSettings scratch;
    seed(scratch.filePath(), stored);
    CapturedStdout out;
    QSettingsStore settings(scratch.filePath());
    MappingStore store(settings);
    const QList<ButtonMapping> expected = {
        {GamepadButton::buttonA, KeyboardKey::space},
        {GamepadButton::buttonX, KeyboardKey::c},
        {GamepadButton::buttonB, MappingAction{KeyboardKey::w, KeyModifiers().with(KeyModifier::ctrl)}}};
    EXPECT_EQ(store.mappings(), expected);
    EXPECT_EQ(store.action(GamepadButton::buttonX), MappingAction::tapOf(KeyboardKey::c));
    ASSERT_EQ(out.lines().size(), 1) << qPrintable(out.text());
    EXPECT_TRUE(out.lines().front().contains("buttonX → c")) << qPrintable(out.text());
    EXPECT_FALSE(QSettingsStore(scratch.filePath()).value(MappingStore::kUnreadableKey));
    EXPECT_EQ(storedDocument(scratch.filePath()), stored);  // loading writes nothing

    store.updateMapping(GamepadButton::menu, KeyboardKey::tab);
    EXPECT_EQ(storedDocument(scratch.filePath()),
              stored.chopped(1) + R"(,{"gamepadButton":"menu","keyboardKey":"tab"}])");
    // A record the user replaces is a new one: what the old one kept goes with it.
    store.updateMapping(GamepadButton::buttonX, KeyboardKey::c);
    EXPECT_FALSE(storedDocument(scratch.filePath()).contains("turbo"));
}

// The same button in both documents: one line says which record a press uses (the later one in the list,
// as the dispatch table keeps it).
TEST(MappingStoreTest, AButtonInBothDocumentsGetsOneLineSayingWhichWins) {
    const struct {
        const char* name;
        QByteArray mouse;
        const char* winner;
    } cases[] = {
        {"mouse record first", R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":0}])",
         "space"},
        {"mouse record last", R"([{"gamepadButton":"buttonA","mouseButton":"mouse-left","position":9}])",
         "mouse-left"},
        {"another button", R"([{"gamepadButton":"menu","mouseButton":"mouse-left","position":0}])", nullptr},
    };
    for (const auto& c : cases) {
        FakeKeyValueStore settings;
        settings.values.insert(MappingStore::kSettingsKey,
                               encodeMappingDocument(MappingStore::defaultMappings()));
        settings.values.insert(MappingStore::kMouseSettingsKey, c.mouse);
        CapturedStdout out;
        MappingStore store(settings);
        ASSERT_EQ(store.mappings().size(), 9) << c.name;
        if (!c.winner) {
            EXPECT_TRUE(out.text().isEmpty()) << c.name << qPrintable(out.text());
            continue;
        }
        ASSERT_EQ(out.lines().size(), 1) << c.name << qPrintable(out.text());
        EXPECT_TRUE(out.lines().front().contains("buttonA")) << c.name;
        EXPECT_TRUE(out.lines().front().endsWith(QString::fromUtf8(c.winner))) << qPrintable(out.text());
    }
}

// Where nothing can be written, the lines say so: the unreadable value is still in the file (not "kept
// under" a key that was never written), and the one failed save, the loading's, says the stored mappings are
// unchanged.
TEST(MappingStoreTest, WhenNothingCanBeWrittenTheLinesSaySoOnce) {
    const struct {
        const char* name;
        QByteArray main;
        QByteArray mouse;
        const char* unreadable;
    } cases[] = {
        {"main document", "[{", QByteArray(), "无法读取已保存的按键映射"},
        {"mouse document", encodeMappingDocument(kOutsideList), "[{", "无法读取已保存的鼠标映射"},
    };
    for (const auto& c : cases) {
        FakeKeyValueStore settings;
        settings.syncSucceeds = false;
        settings.values.insert(MappingStore::kSettingsKey, c.main);
        if (!c.mouse.isNull()) {
            settings.values.insert(MappingStore::kMouseSettingsKey, c.mouse);
        }
        CapturedStdout out;
        MappingStore store(settings);
        const QStringList lines = out.lines();
        ASSERT_EQ(lines.size(), 2) << c.name << qPrintable(out.text());
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.unreadable))) << qPrintable(lines[0]);
        EXPECT_TRUE(lines[0].contains("原数据仍在设置文件中")) << qPrintable(lines[0]);
        EXPECT_FALSE(lines[0].contains("已保存到")) << qPrintable(lines[0]);
        EXPECT_TRUE(lines[1].startsWith("❌ 按键映射保存失败")) << qPrintable(lines[1]);
        EXPECT_TRUE(lines[1].contains("已保存的映射未改动")) << qPrintable(lines[1]);
    }
}
