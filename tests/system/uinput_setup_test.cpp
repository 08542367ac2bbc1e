// FIX's one-step set-up against a pkexec of the test's own: what matters is the argument list the program
// hands it, how the program reads its exit status (126 and 127 are pkexec's own), and that a helper not
// root's alone never reaches it. The check itself is RootOnlyPath's (root_only_path_test.cpp); here it
// trusts the test's scratch helper unless a case says otherwise.

#include "support/TestSupport.h"
#include "system/SystemMessages.h"
#include "system/UinputSetup.h"

#include <QFile>
#include <QFileInfo>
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
    void SetUp() override { ASSERT_TRUE(writeExecutable(helper(), "#!/bin/sh\nexit 0\n")); }

    // A pkexec that writes its arguments, one a line, beside itself and exits with `status`.
    void installPkexec(int status) {
        ASSERT_TRUE(writeExecutable(
            pkexec(), QByteArrayLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.arguments\"\nexit ") +
                          QByteArray::number(status) + '\n'));
    }
    QString pkexec() const { return bin.filePath(QStringLiteral("pkexec")); }
    QString helper() const { return bin.filePath(QStringLiteral("zandrel-setup-uinput")); }
    QString node() const { return dev.filePath(QStringLiteral("uinput")); }
    std::optional<QByteArray> pkexecArguments() const {
        QFile file(bin.filePath(QStringLiteral("pkexec.arguments")));
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    }
    // The set-up with the test's pkexec and a check that trusts the helper.
    UinputSetup::Paths paths(const QString& helperPath) const {
        return {helperPath, node(), pkexec(), [](const QString& path) {
                    return RootOnlyPath{QFileInfo(path).canonicalFilePath(), {}};
                }};
    }

    QTemporaryDir bin;
    QTemporaryDir dev;
};

}  // namespace

TEST_F(UinputSetupTest, EachOutcomeOfPkexecAndTheHelper) {
    struct Case {
        const char* what;
        std::optional<int> pkexecStatus;  // none: no pkexec where the program runs it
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
        UinputSetup setup(paths(helper()));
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
            const QString resolved = QFileInfo(helper()).canonicalFilePath();
            expected << msg::uinputSetupStarted(resolved);
            EXPECT_EQ(pkexecArguments(), resolved.toLocal8Bit() + '\n') << "pkexec runs the helper alone";
        }
        expected << (c.fallback ? msg::uinputSetupFallback(*c.fallback) : msg::uinputSetupDone(node()));
        EXPECT_EQ(out.lines(), expected);
    }
}

TEST_F(UinputSetupTest, AMissingHelperIsSaidAndPkexecIsNotRun) {
    installPkexec(0);
    const QString missing = bin.filePath(QStringLiteral("nowhere"));
    UinputSetup setup(paths(missing));
    QSignalSpy help(&setup, &UinputSetup::helpNeeded);
    testing_support::CapturedStdout out;
    setup.run();
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(out.lines(), QStringList{msg::uinputSetupFallback(msg::uinputHelperMissing(missing))});
    EXPECT_FALSE(pkexecArguments());
}

TEST_F(UinputSetupTest, AHelperNotRootsAloneIsRefusedWithTheReasonAndPkexecIsNotRun) {
    installPkexec(0);
    const QString reason = msg::pathNotOwnedByRoot(helper(), 1000);
    UinputSetup::Paths refusing = paths(helper());
    refusing.checkHelper = [&](const QString& path) { return RootOnlyPath{path, reason}; };
    UinputSetup setup(refusing);
    QSignalSpy help(&setup, &UinputSetup::helpNeeded);
    testing_support::CapturedStdout out;
    setup.run();
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(out.lines(),
              QStringList{msg::uinputSetupFallback(msg::uinputHelperNotRootOnly(helper(), reason))});
    EXPECT_FALSE(pkexecArguments());
}

TEST_F(UinputSetupTest, ByDefaultTheHelperIsCheckedAndPkexecIsTheSystemsByItsPath) {
    installPkexec(0);
    // The scratch folder, writable by all, is not root's alone wherever it is.
    ASSERT_TRUE(QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::WriteOther |
                                                      QFile::ExeOther));
    UinputSetup::Paths defaults{helper(), node()};
    EXPECT_EQ(defaults.pkexec, QStringLiteral("/usr/bin/pkexec"));
    defaults.pkexec = pkexec();
    const RootOnlyPath checked = RootOnlyPath::check(helper());
    ASSERT_FALSE(checked.refusal.isEmpty());
    UinputSetup setup(defaults);
    testing_support::CapturedStdout out;
    setup.run();
    EXPECT_EQ(out.lines(),
              QStringList{msg::uinputSetupFallback(msg::uinputHelperNotRootOnly(helper(), checked.refusal))});
    EXPECT_FALSE(pkexecArguments());
}

TEST_F(UinputSetupTest, PkexecIsNeverLookedUpOnPath) {
    // A pkexec on PATH that would succeed, and none where the program runs it.
    installPkexec(0);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    UinputSetup::Paths elsewhere = paths(helper());
    elsewhere.pkexec = dev.filePath(QStringLiteral("pkexec"));
    UinputSetup setup(elsewhere);
    testing_support::CapturedStdout out;
    setup.run();
    qputenv("PATH", savedPath);
    EXPECT_EQ(out.lines(), QStringList{msg::uinputSetupFallback(msg::noPkexec())});
    EXPECT_FALSE(pkexecArguments());
}
