// The record of what the holds have down: which changes reach it (never a tap's), its form and what the
// decoder refuses, the file's protections, and the release of what a killed Zandrel left, over a fake
// display.
#include "common/ProcessStart.h"
#include "output/HeldOutput.h"
#include "output/HeldRecord.h"
#include "output/HeldRecordFile.h"
#include "output/HeldRecorder.h"
#include "output/LeftoverHolds.h"
#include "support/FakeInputOutput.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using testing_support::CapturedStdout;
using testing_support::waitUntil;
using Targets = std::vector<OutputTarget>;

namespace {

struct RecordingHeld {
    FakeInputOutput io;
    HeldOutput held{io};
    std::vector<Targets> recorded;
    RecordingHeld() {
        held.recordLastingWith([this](const Targets& now) { recorded.push_back(now); });
    }
};

// A display with `down` held; it writes what it was asked to let go of to `asked` (the release is gone
// when the test looks).
class FakeRelease final : public StuckInputRelease {
public:
    FakeRelease(Targets down, std::optional<Targets>& asked) : m_down(std::move(down)), m_asked(asked) {}
    Targets releaseIfDown(const Targets& targets) override {
        m_asked = targets;
        Targets released;
        for (const OutputTarget& target : targets) {
            if (std::find(m_down.begin(), m_down.end(), target) != m_down.end()) {
                released.push_back(target);
            }
        }
        return released;
    }

private:
    Targets m_down;
    std::optional<Targets>& m_asked;
};

HeldRecord::Owner self() {
    return {getpid(), processStartTime(getpid()).value_or(0)};
}

}  // namespace

TEST(HeldRecordTest, OnlyWhatLastingHoldersHaveDownIsRecordedAndOnlyWhenItChanges) {
    RecordingHeld rig;
    // Nothing held: nothing to tell.
    EXPECT_TRUE(rig.recorded.empty());
    // A tap (and a click) changes nothing recorded.
    const auto tap = rig.held.newHolder();
    rig.held.press(KeyboardKey::c, tap);
    rig.held.release(KeyboardKey::c, tap);
    EXPECT_TRUE(rig.recorded.empty());

    // A chord hold: each press recorded in order; a tap of its key on top changes nothing.
    const auto hold = rig.held.newHolder(HeldOutput::Lasting::yes);
    rig.held.press(KeyModifier::ctrl, hold);
    rig.held.press(MouseButton::left, hold);
    const auto tapOnTop = rig.held.newHolder();
    rig.held.press(MouseButton::left, tapOnTop);
    rig.held.release(MouseButton::left, tapOnTop);
    rig.held.press(KeyboardKey::space, tapOnTop);
    EXPECT_EQ(rig.recorded,
              (std::vector<Targets>{{KeyModifier::ctrl}, {KeyModifier::ctrl, MouseButton::left}}));
    // Everything let go of at once (a signal): recorded empty, once.
    rig.held.releaseAll();
    EXPECT_EQ(rig.recorded.back(), Targets{});
    EXPECT_EQ(rig.recorded.size(), 3u);
    EXPECT_FALSE(rig.held.release(KeyModifier::ctrl, hold).has_value());
    EXPECT_EQ(rig.recorded.size(), 3u);
}

TEST(HeldRecordTest, TheDecoderTakesWhatTheEncoderWritesAndNothingElse) {
    const HeldRecord record{{4242, 987654321},
                            QStringLiteral(":7"),
                            {KeyModifier::ctrl, KeyModifier::shift, KeyboardKey::f12, MouseButton::middle}};
    const auto decoded = HeldRecord::decode(record.encode());
    ASSERT_TRUE(std::holds_alternative<HeldRecord>(decoded));
    EXPECT_EQ(std::get<HeldRecord>(decoded).owner, record.owner);
    EXPECT_EQ(std::get<HeldRecord>(decoded).display, record.display);
    EXPECT_EQ(std::get<HeldRecord>(decoded).held, record.held);

    const QByteArray members = R"("display":":7","modifiers":[],"keys":[],"mouseButtons":[])";
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"empty", ""},
        {"not JSON", "\x01garbage"},
        {"an array", "[1,2]"},
        {"no pid", "{" + members + "}"},
        {"pid 0", R"({"pid":0,"started":1,)" + members + "}"},
        {"negative start", R"({"pid":5,"started":-1,)" + members + "}"},
        {"fractional pid", R"({"pid":5.5,"started":1,)" + members + "}"},
        {"pid as text", R"({"pid":"5","started":1,)" + members + "}"},
        {"unknown key",
         R"({"pid":5,"started":1,"display":":7","modifiers":[],"keys":["hyper"],"mouseButtons":[]})"},
        {"a number as a modifier",
         R"({"pid":5,"started":1,"display":":7","modifiers":[1],"keys":[],"mouseButtons":[]})"},
        {"a key as a button",
         R"({"pid":5,"started":1,"display":":7","modifiers":[],"keys":[],"mouseButtons":["space"]})"},
        {"no list", R"({"pid":5,"started":1,"display":":7","modifiers":[],"keys":[]})"},
        {"too large", QByteArray(HeldRecord::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::holds_alternative<QString>(HeldRecord::decode(c.bytes)));
    }
}

TEST(HeldRecordTest, ADisplayNameIsOneFileNameForAllItsScreens) {
    const struct {
        const char* given;
        const char* normalised;
    } cases[] = {{":0", ":0"},
                 {":0.0", ":0"},
                 {":12.3", ":12"},
                 {"localhost:10.0", "localhost:10"},
                 {"host.example:1", "host.example:1"},
                 {"../../etc/x:1", ".._.._etc_x:1"},
                 {"/tmp/.X11-unix/X0", "_tmp_.X11-unix_X0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(normalisedDisplay(QString::fromLatin1(c.given)), QString::fromLatin1(c.normalised))
            << c.given;
    }
}

TEST(HeldRecordTest, TheFileIsPrivateAndOnlyARegularFileOfTheUsersOwnIsRead) {
    QTemporaryDir runtime;
    const HeldRecordFile file(runtime.path(), QStringLiteral(":9"));
    EXPECT_EQ(file.path(), runtime.filePath(QStringLiteral("zandrel/held-:9.json")));
    EXPECT_EQ(file.read().outcome, HeldRecordFile::Read::Outcome::missing);
    QString why;
    ASSERT_TRUE(file.write("{}", &why)) << qPrintable(why);
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(file.path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(QFile::encodeName(runtime.filePath(QStringLiteral("zandrel"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(file.read().bytes, QByteArray("{}"));

    const QByteArray path = QFile::encodeName(file.path());
    const struct {
        const char* name;
        std::function<void()> make;
    } refused[] = {
        {"a link", [&] { ASSERT_EQ(symlink("/etc/hostname", path.constData()), 0); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_EQ(mkdir(path.constData(), 0700), 0); }},
        {"too large",
         [&] {
             QFile big(file.path());
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             big.write(QByteArray(HeldRecord::kMaxBytes + 1, ' '));
         }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        file.remove();
        rmdir(path.constData());
        c.make();
        EXPECT_EQ(file.read().outcome, HeldRecordFile::Read::Outcome::refused);
    }
    // A write replaces a link with a file of its own, never writing through it.
    file.remove();
    rmdir(path.constData());
    const QString target = runtime.filePath(QStringLiteral("target"));
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), path.constData()), 0);
    ASSERT_TRUE(file.write("{}", &why));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFileInfo(file.path()).isSymLink());
}

TEST(HeldRecordTest, TheRecorderWritesTheLastStateAndRemovesTheFileWhenNothingIsHeld) {
    QTemporaryDir runtime;
    const HeldRecordFile file(runtime.path(), QStringLiteral(":9"));
    {
        HeldRecorder recorder(file, self());
        recorder.update({KeyModifier::alt});
        recorder.update({KeyModifier::alt, KeyboardKey::a});
        ASSERT_TRUE(waitUntil([&] { return file.read().bytes.contains("\"a\""); }));
        const auto decoded = HeldRecord::decode(file.read().bytes);
        ASSERT_TRUE(std::holds_alternative<HeldRecord>(decoded));
        EXPECT_EQ(std::get<HeldRecord>(decoded).owner, self());
        EXPECT_EQ(std::get<HeldRecord>(decoded).display, QStringLiteral(":9"));
        recorder.update({});
        ASSERT_TRUE(waitUntil([&] { return !QFile::exists(file.path()); }));
        // What is handed over just before the end is written before the recorder goes.
        recorder.update({MouseButton::right});
    }
    EXPECT_TRUE(file.read().bytes.contains("mouse-right"));
}

TEST(HeldRecordTest, OnlyAGoneOwnersHoldsAreLetGoOfAndOnlyWhatCameUpIsNamed) {
    QTemporaryDir runtime;
    const HeldRecordFile file(runtime.path(), QStringLiteral(":9"));
    const Targets held{KeyModifier::ctrl, KeyboardKey::space, MouseButton::left};
    const HeldRecord::Owner gone{self().pid, self().started + 1};
    QString why;
    const struct {
        const char* name;
        HeldRecord::Owner owner;
        LeftoverRequest request;
        Targets down;        // what the display has down
        QStringList lines;   // what is printed
        bool asked;          // whether the display was asked
        bool recordRemains;  //
    } cases[] = {
        {"gone",
         gone,
         LeftoverRequest::atStart,
         {KeyModifier::ctrl, MouseButton::left},
         {QStringLiteral("🔓 上次未正常退出, 已松开仍按住的: Control_L, 鼠标左键")},
         true,
         false},
        {"gone, nothing down", gone, LeftoverRequest::onRequest, {}, {}, true, false},
        {"running, at a start", self(), LeftoverRequest::atStart, held, {}, false, true},
        {"running, on request",
         self(),
         LeftoverRequest::onRequest,
         held,
         {QStringLiteral("💡 Zandrel 正在运行 (进程 %1), 它按住的由它自己松开: 未做改动").arg(getpid())},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file.write(HeldRecord{c.owner, QStringLiteral(":9"), held}.encode(), &why));
        std::optional<Targets> asked;
        CapturedStdout out;
        const int status = releaseLeftoverHolds(file, c.request,
                                                [&] { return std::make_unique<FakeRelease>(c.down, asked); });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out.lines(), c.lines);
        EXPECT_EQ(asked.has_value(), c.asked);
        if (asked) {
            EXPECT_EQ(*asked, held);
        }
        EXPECT_EQ(QFile::exists(file.path()), c.recordRemains);
    }
    // No display: the record is kept for a later try.
    ASSERT_TRUE(file.write(HeldRecord{gone, QStringLiteral(":9"), held}.encode(), &why));
    CapturedStdout out;
    EXPECT_EQ(releaseLeftoverHolds(file, LeftoverRequest::onRequest, [] { return nullptr; }), 1);
    EXPECT_EQ(out.lines().size(), 1);
    EXPECT_TRUE(QFile::exists(file.path()));
}
