// The program's switch to uinput while it runs, as ZandrelApp wires it: the output starts on another
// backend, a scratch folder stands in for /dev, and once its "uinput" node is writable the output moves to
// the backend made for it and the permission card turns GRANTED. FIX runs the set-up through a pkexec of
// the test's own, and opens the help page when that cannot be done.

#include "app/AppMessages.h"
#include "app/OutputSwitchOver.h"
#include "controller/ControllerMessages.h"
#include "controller/GameControllerManager.h"
#include "interfaces/NullInputOutput.h"
#include "model/LocalizationManager.h"
#include "output/HeldOutput.h"
#include "output/KeyboardSimulator.h"
#include "support/FakeControllers.h"
#include "support/FakeFileSystemProbe.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/ManagerParts.h"
#include "support/TestSupport.h"
#include "system/SystemMessages.h"
#include "system/UinputSetup.h"
#include "ui/PermissionStatusView.h"
#include "ui/RetroButton.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testing_support::waitUntil;

bool writeExecutable(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program's output, permission check, card and switch over fakes of the controllers and the backends.
class OutputSwitchTest : public testing::Test {
protected:
    explicit OutputSwitchTest(std::unique_ptr<InputOutput> initial = std::make_unique<NullInputOutput>())
        : output(std::move(initial)) {
        localization.setCurrentLanguage(AppLanguage::english);
    }

    QString node() const { return dev.filePath(QStringLiteral("uinput")); }
    QString state() const { return card.findChild<QLabel*>(QStringLiteral("permissionState"))->text(); }
    RetroButton* fix() const { return card.findChild<RetroButton*>(QStringLiteral("fixButton")); }
    bool makeNode() { return writeExecutable(node(), {}); }
    int logCount(const QString& message) const {
        int count = 0;
        for (const QString& line : manager.debugLogs()) {
            count += line.endsWith(message) ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir dev;
    QTemporaryDir bin;
    FakeInputOutput uinputBackend;  // what the backend made for the node receives
    int backendsMade = 0;
    FakeKeyValueStore settings;
    LocalizationManager localization{settings};
    FakeControllerServices controllers;
    HeldOutput output;
    KeyboardSimulator keyboard{output, localization};
    FakeFileSystemProbe files;
    const testing_support::ManagerParts managerParts{controllers, files, localization};
    const std::unique_ptr<GameControllerManager> managerOwned = managerParts.makeManager(keyboard);
    GameControllerManager& manager = *managerOwned;
    // The test's pkexec, and a check that trusts the helper in its scratch folder.
    UinputSetup setup{{bin.filePath(QStringLiteral("zandrel-setup-uinput")), node(),
                       bin.filePath(QStringLiteral("pkexec")), [](const QString& path) {
                           return RootOnlyPath{path, {}};
                       }}};
    std::vector<QUrl> opened;
    PermissionStatusView card{manager, localization, [this](const QUrl& url) { opened.push_back(url); },
                              &setup};
    OutputSwitchOver switchOver{{output, node(),
                                 [this](QString* detail) {
                                     ++backendsMade;
                                     *detail = QStringLiteral("scratch");
                                     return std::make_unique<FakeInputOutput>(&uinputBackend);
                                 },
                                 [this] { manager.checkAccessibilityPermission(); }}};
};

class LimitedOutputSwitchTest : public OutputSwitchTest {
protected:
    static std::unique_ptr<InputOutput> xwaylandOutput() {
        auto xtest = std::make_unique<FakeInputOutput>();
        xtest->reachValue = InputReach::x11WindowsOnly;
        return xtest;
    }
    LimitedOutputSwitchTest() : OutputSwitchTest(xwaylandOutput()) {}
};

}  // namespace

TEST_F(OutputSwitchTest, TheNodeBecomingWritableSwitchesFromNoneAndTheCardTurnsGranted) {
    ASSERT_TRUE(waitUntil([&] { return state() == QStringLiteral("DENIED"); }));
    EXPECT_TRUE(fix()->isVisibleTo(&card));
    testing_support::CapturedStdout out;
    switchOver.start();
    ASSERT_TRUE(switchOver.isWatching());
    ASSERT_TRUE(makeNode());

    ASSERT_TRUE(waitUntil([&] { return state() == QStringLiteral("GRANTED"); }));
    EXPECT_FALSE(fix()->isVisibleTo(&card));
    EXPECT_EQ(backendsMade, 1);
    EXPECT_FALSE(switchOver.isWatching());
    EXPECT_EQ(out.lines().count(app_messages::inputOutputSwitched(
                  QStringLiteral("fake"), QStringLiteral("scratch"), QStringLiteral("none"))),
              1);
    EXPECT_EQ(logCount(controller_messages::permissionGranted()), 1);
    keyboard.pressKey(KeyboardKey::a);
    keyboard.waitUntilIdle();
    EXPECT_EQ(uinputBackend.events().size(), 2u) << "the tap goes to the new backend";
}

TEST_F(LimitedOutputSwitchTest, XTestOnWaylandIsLimitedUntilTheSwitch) {
    ASSERT_TRUE(waitUntil([&] { return state() == QStringLiteral("LIMITED"); }));
    switchOver.start();
    ASSERT_TRUE(makeNode());
    ASSERT_TRUE(waitUntil([&] { return state() == QStringLiteral("GRANTED"); }));
    EXPECT_EQ(backendsMade, 1);
}

TEST_F(OutputSwitchTest, FixOpensTheHelpPageWhenPkexecIsMissingOrCancelled) {
    ASSERT_TRUE(writeExecutable(bin.filePath(QStringLiteral("zandrel-setup-uinput")), "#!/bin/sh\nexit 0\n"));
    // No pkexec, then one whose user dismisses the dialog.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "no pkexec");
        if (cancelled) {
            ASSERT_TRUE(writeExecutable(bin.filePath(QStringLiteral("pkexec")), "#!/bin/sh\nexit 126\n"));
        }
        opened.clear();
        testing_support::CapturedStdout out;
        QTest::mouseClick(fix(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
        testing_support::processEventsFor(std::chrono::milliseconds(20));
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), inputPermissionHelpUrl());
        EXPECT_EQ(out.lines().count(system_messages::uinputSetupFallback(
                      cancelled ? system_messages::uinputSetupDismissed(126) : system_messages::noPkexec())),
                  1);
        EXPECT_EQ(state(), QStringLiteral("DENIED"));
    }
}
