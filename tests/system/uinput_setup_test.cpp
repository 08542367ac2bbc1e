// FIX's one-step set-up against a pkexec of the test's own on PATH: what matters is the argument list the
// program hands it and how the program reads its exit status (126 and 127 are pkexec's own).

#include "support/TestSupport.h"
#include "system/SystemMessages.h"
#include "system/UinputSetup.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace msg = system_messages;
using testing_support::waitUntil;

bool writeExecutable(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class UinputSetupTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedPath = qgetenv("PATH");
        // Only the test's folder: no pkexec of the machine's is found.
        qputenv("PATH", bin.path().toLocal8Bit());
        ASSERT_TRUE(writeExecutable(helper(), "#!/bin/sh\nexit 0\n"));
    }
    void TearDown() override { qputenv("PATH", m_savedPath); }

    // A pkexec that writes its arguments, one a line, beside itself and exits with `status`.
    void installPkexec(int status) {
        ASSERT_TRUE(
            writeExecutable(bin.filePath(QStringLiteral("pkexec")),
                            QByteArrayLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.arguments\"\nexit ") +
                                QByteArray::number(status) + '\n'));
    }
    QString helper() const { return bin.filePath(QStringLiteral("zandrel-setup-uinput")); }
    QString node() const { return dev.filePath(QStringLiteral("uinput")); }
    std::optional<QByteArray> pkexecArguments() const {
        QFile file(bin.filePath(QStringLiteral("pkexec.arguments")));
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    }

    QTemporaryDir bin;
    QTemporaryDir dev;

private:
    QByteArray m_savedPath;
};

}  // namespace

TEST_F(UinputSetupTest, EachOutcomeOfPkexecAndTheHelper) {
    struct Case {
        const char* what;
        std::optional<int> pkexecStatus;  // none: no pkexec on PATH
        bool nodeWritableAfter;
        std::optional<QString> fallback;  // the reason given; none: set up
    };
    const Case cases[] = {
        {"set up", 0, true, std::nullopt},
        {"set up, node still not writable", 0, false, msg::uinputStillNotWritable(node())},
        {"dismissed or no agent", 126, false, msg::uinputSetupDismissed(126)},
        {"not authorised or no agent", 127, false, msg::uinputSetupNotAuthorized(127)},
        {"a step of the helper failed", 1, false, msg::uinputHelperFailed(1)},
        {"no pkexec", std::nullopt, false, msg::noPkexec()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(bin.filePath(QStringLiteral("pkexec")));
        QFile::remove(bin.filePath(QStringLiteral("pkexec.arguments")));
        QFile::remove(node());
        if (c.pkexecStatus) {
            installPkexec(*c.pkexecStatus);
        }
        if (c.nodeWritableAfter) {
            ASSERT_TRUE(writeExecutable(node(), {}));
        }
        UinputSetup setup({helper(), node()});
        QSignalSpy help(&setup, &UinputSetup::helpNeeded);
        QSignalSpy ended(&setup, &UinputSetup::ended);
        testing_support::CapturedStdout out;
        setup.run();
        if (c.pkexecStatus) {
            EXPECT_TRUE(setup.isRunning());
            setup.run();  // a second FIX while the first runs changes nothing
        }
        ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
        testing_support::processEventsFor(std::chrono::milliseconds(20));
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended.front().front().toBool(), !c.fallback);
        EXPECT_EQ(help.count(), c.fallback ? 1 : 0);
        QStringList expected;
        if (c.pkexecStatus) {
            expected << msg::uinputSetupStarted(helper());
            EXPECT_EQ(pkexecArguments(), helper().toLocal8Bit() + '\n') << "pkexec runs the helper alone";
        }
        expected << (c.fallback ? msg::uinputSetupFallback(*c.fallback) : msg::uinputSetupDone(node()));
        EXPECT_EQ(out.lines(), expected);
    }
}

TEST_F(UinputSetupTest, AMissingHelperIsSaidAndPkexecIsNotRun) {
    installPkexec(0);
    const QString missing = bin.filePath(QStringLiteral("nowhere"));
    UinputSetup setup({missing, node()});
    QSignalSpy help(&setup, &UinputSetup::helpNeeded);
    testing_support::CapturedStdout out;
    setup.run();
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(out.lines(), QStringList{msg::uinputSetupFallback(msg::uinputHelperMissing(missing))});
    EXPECT_FALSE(pkexecArguments());
}
