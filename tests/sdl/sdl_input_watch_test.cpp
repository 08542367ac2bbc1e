// The SDL thread's input watch, on FIFOs standing in for a controller's device node.

#include "platform/sdl/SdlInputWatch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SdlInputWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(nodePath.constData(), 0600), 0);
        ASSERT_GE(wakeFd, 0);
    }
    void TearDown() override {
        if (writer >= 0) {
            close(writer);
        }
        close(wakeFd);
    }

    // Opens the writing end after the watch opened the reading end.
    void openWriter() { writer = open(nodePath.constData(), O_WRONLY | O_NONBLOCK); }
    bool nodeHasUnreadInput() const {
        const int reader = open(nodePath.constData(), O_RDONLY | O_NONBLOCK);
        char c;
        const bool unread = read(reader, &c, 1) == 1;
        close(reader);
        return unread;
    }

    QTemporaryDir directory;
    QByteArray nodePath = directory.filePath(QStringLiteral("event0")).toUtf8();
    int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    int writer = -1;
    SdlInputWatch watch;
};

TEST_F(SdlInputWatchTest, InputOnAWatchedNodeWakesTheThreadAndIsDrained) {
    watch.watch(1, nodePath.constData(), false);
    EXPECT_EQ(watch.unwatchedCount(), 0);
    openWriter();
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "events", 6), 6);
    watch.wait(wakeFd);
    // The watch read its copy: nothing is left in the node.
    EXPECT_FALSE(nodeHasUnreadInput());
}

TEST_F(SdlInputWatchTest, ACommandWakesTheThreadAndIsDrained) {
    const std::uint64_t one = 1;
    ASSERT_EQ(write(wakeFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    watch.wait(wakeFd);
    std::uint64_t value = 0;
    EXPECT_EQ(read(wakeFd, &value, sizeof value), -1);
}

TEST_F(SdlInputWatchTest, DevicesThatCannotBeWatchedArePumpedOftenAndVirtualOnesNever) {
    watch.watch(1, nullptr, false);
    watch.watch(2, "/nonexistent/event9", false);
    watch.watch(3, nullptr, true);
    EXPECT_EQ(watch.unwatchedCount(), 2);
    watch.unwatch(1);
    watch.unwatch(2);
    watch.unwatch(3);
    EXPECT_EQ(watch.unwatchedCount(), 0);
}

TEST_F(SdlInputWatchTest, ANodeThatGoesAwayIsNoLongerWatched) {
    watch.watch(1, nodePath.constData(), false);
    openWriter();
    close(writer);
    writer = -1;
    // A hung-up node stays readable for ever; the watch must let go of it rather than spin.
    watch.wait(wakeFd);
    EXPECT_EQ(watch.unwatchedCount(), 1);
    watch.unwatch(1);
    EXPECT_EQ(watch.unwatchedCount(), 0);
}

}  // namespace
