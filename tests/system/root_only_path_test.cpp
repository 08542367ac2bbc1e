// Whether a path is root's alone, on real files: trees built in a scratch folder that is itself root's
// alone (one inside the build tree, made by root), each case changing one owner, mode or link.

#include "system/RootOnlyPath.h"
#include "system/SystemMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

namespace msg = system_messages;

constexpr uid_t kNobody = 65534;

bool makeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 &&
           ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}
bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
bool setOwner(const QString& path, uid_t uid) {
    return ::lchown(QFile::encodeName(path).constData(), uid, static_cast<gid_t>(-1)) == 0;
}

}  // namespace

TEST(RootOnlyPath, EachPartOfTheResolvedPathMustBeRootsAndWritableByNoOneElse) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making files of another owner needs root (CI runs the tests as root)";
    }
    // QTemporaryDir makes its folder 0700; the build tree above it must be root's alone for the cases
    // that pass to pass.
    QTemporaryDir scratch(QCoreApplication::applicationDirPath() + QStringLiteral("/root-only-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    const RootOnlyPath base = RootOnlyPath::check(scratch.path());
    if (!base.refusal.isEmpty()) {
        GTEST_SKIP() << "the build tree is not root's alone: " << base.refusal.toStdString();
    }
    const QString root = base.resolved;
    const QString folder = root + QStringLiteral("/libexec");
    const QString helper = folder + QStringLiteral("/zandrel-setup-uinput");
    const QString other = root + QStringLiteral("/other");
    const QString elsewhere = other + QStringLiteral("/zandrel-setup-uinput");
    const QString link = root + QStringLiteral("/link");

    struct Case {
        const char* what;
        std::function<bool()> change;  // applied to a fresh tree: <root>/libexec/helper, <root>/other/helper
        QString path;                  // checked
        QString resolved;
        QString refusal;  // empty: root's alone
    };
    const Case cases[] = {
        {"root's alone", [] { return true; }, helper, helper, {}},
        {"the helper another user's", [&] { return setOwner(helper, kNobody); }, helper, helper,
         msg::pathNotOwnedByRoot(helper, kNobody)},
        {"the helper group-writable", [&] { return setMode(helper, 0775); }, helper, helper,
         msg::pathWritableByOthers(helper)},
        {"the helper writable by others", [&] { return setMode(helper, 0757); }, helper, helper,
         msg::pathWritableByOthers(helper)},
        {"its folder another user's", [&] { return setOwner(folder, kNobody); }, helper, helper,
         msg::pathNotOwnedByRoot(folder, kNobody)},
        {"its folder group-writable", [&] { return setMode(folder, 0775); }, helper, helper,
         msg::pathWritableByOthers(folder)},
        {"its folder sticky and writable by all, like /tmp", [&] { return setMode(folder, 01777); }, helper,
         helper, msg::pathWritableByOthers(folder)},
        {"a folder further up writable by all", [&] { return setMode(root, 0777); }, helper, helper,
         msg::pathWritableByOthers(root)},
        {"a link (itself another user's) to a helper root's alone: the target is what runs",
         [&] { return QFile::link(helper, link) && setOwner(link, kNobody); },
         link,
         helper,
         {}},
        {"a link to a helper in another user's folder",
         [&] { return QFile::link(elsewhere, link) && setOwner(other, kNobody); }, link, elsewhere,
         msg::pathNotOwnedByRoot(other, kNobody)},
        {"a link through a folder of links resolves first",
         [&] { return QFile::link(other, link) && setMode(other, 0777); },
         link + QStringLiteral("/zandrel-setup-uinput"), elsewhere, msg::pathWritableByOthers(other)},
        {"nothing there",
         [] { return true; },
         root + QStringLiteral("/nowhere"),
         {},
         msg::pathNotResolved(root + QStringLiteral("/nowhere"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(link);
        QDir(folder).removeRecursively();
        QDir(other).removeRecursively();
        ASSERT_TRUE(setMode(root, 0755));
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other));
        ASSERT_TRUE(setMode(folder, 0755) && setMode(other, 0755));
        ASSERT_TRUE(makeFile(helper) && makeFile(elsewhere));
        ASSERT_TRUE(c.change());
        const RootOnlyPath checked = RootOnlyPath::check(c.path);
        EXPECT_EQ(checked.resolved, c.resolved);
        EXPECT_EQ(checked.refusal, c.refusal);
    }
    ASSERT_TRUE(setMode(root, 0700));
}

TEST(RootOnlyPath, ASystemProgramReachedThroughALinkedFolderIsRootsAlone) {
    // /bin/sh: on Debian 12 /bin is a link to usr/bin and sh one to dash, all root's.
    const RootOnlyPath checked = RootOnlyPath::check(QStringLiteral("/bin/sh"));
    EXPECT_EQ(checked.refusal, QString());
    EXPECT_EQ(checked.resolved, QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath());
    EXPECT_NE(checked.resolved, QStringLiteral("/bin/sh"));
}

TEST(RootOnlyPath, TheStickyTmpIsNot) {
    // Mode 1777 on every Debian system: no one may replace another's file there, but anyone may create one.
    EXPECT_EQ(RootOnlyPath::check(QStringLiteral("/tmp")).refusal,
              msg::pathWritableByOthers(QStringLiteral("/tmp")));
}
