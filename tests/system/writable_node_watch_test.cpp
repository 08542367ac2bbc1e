// The device-node watch on a real inotify: a scratch folder stands in for /dev.

#include "support/TestSupport.h"
#include "system/SystemMessages.h"
#include "system/WritableNodeWatch.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

class WritableNodeWatchTest : public testing::Test {
protected:
    // Makes `name` in the folder and waits until a watcher of the test's own has seen it: the watch under
    // test has been told by then too, when it listens.
    void makeAndWitness(const QString& name) {
        QFileSystemWatcher witness({dev.path()});
        QSignalSpy seen(&witness, &QFileSystemWatcher::directoryChanged);
        ASSERT_TRUE(touch(dev.filePath(name)));
        ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
        testing_support::processEventsFor(std::chrono::milliseconds(50));
    }

    QTemporaryDir dev;
    WritableNodeWatch watch{dev.filePath(QStringLiteral("uinput"))};
    QSignalSpy writable{&watch, &WritableNodeWatch::becameWritable};
};

}  // namespace

TEST_F(WritableNodeWatchTest, ReportsTheNodeOnceWhenItAppearsAndNotOtherFiles) {
    ASSERT_TRUE(watch.start());
    makeAndWitness(QStringLiteral("event0"));
    EXPECT_EQ(writable.count(), 0) << "another node appeared";
    EXPECT_TRUE(watch.isWatching());

    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("uinput"))));
    ASSERT_TRUE(waitUntil([&] { return writable.count() == 1; }));
    EXPECT_FALSE(watch.isWatching()) << "the watch ends with its report";
    makeAndWitness(QStringLiteral("event1"));
    ASSERT_TRUE(
        QFile::setPermissions(dev.filePath(QStringLiteral("uinput")), QFile::ReadOwner | QFile::WriteOwner));
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(writable.count(), 1);
}

TEST_F(WritableNodeWatchTest, ReportsANodeWritableAlreadyRightAfterTheStart) {
    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("uinput"))));
    EXPECT_EQ(writable.count(), 0) << "nothing before the start";
    ASSERT_TRUE(watch.start());
    ASSERT_TRUE(waitUntil([&] { return writable.count() == 1; }));
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(writable.count(), 1);
}

TEST_F(WritableNodeWatchTest, AFolderThatCannotBeWatchedIsSaidAndNothingIsReported) {
    WritableNodeWatch missing(dev.filePath(QStringLiteral("gone/uinput")));
    QSignalSpy reports(&missing, &WritableNodeWatch::becameWritable);
    testing_support::CapturedStdout out;
    EXPECT_FALSE(missing.start());
    EXPECT_FALSE(missing.isWatching());
    EXPECT_EQ(out.lines(),
              QStringList{system_messages::nodeNotWatched(dev.filePath(QStringLiteral("gone")))});
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(reports.count(), 0);
}
