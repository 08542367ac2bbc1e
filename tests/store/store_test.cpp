#include "platform/qt/QSettingsStore.h"
#include "store/MappingStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>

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
    EXPECT_TRUE(file.readAll().contains("gamepad_keyboard_mappings=\"@ByteArray("));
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
