#pragma once

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "output/KeyboardSimulator.h"
#include "support/FakeControllers.h"
#include "support/FakeFileSystemProbe.h"
#include "support/FakeInputOutput.h"
#include "support/FakeKeyValueStore.h"
#include "support/ManagerParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// A manager on fakes, with standard output captured. The interface language, on settings in memory, starts
// English.
class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the manager, lets its queued writes run and, with a controller attached, lets the poller's
    // first tick pass: that tick runs as soon as its thread starts, about as long after the attach as a
    // test takes to make its first press, and whichever claims the press first dispatches it.
    void createManager();
    // Runs the blocks queued on the main thread so far.
    static void runQueued();
    // The manager's log messages on standard output so far, without their time prefix.
    QStringList messages();
    // Those since the last mark().
    QStringList messagesSinceMark();
    void mark() { m_marked = messages().size(); }
    // How often a message was logged since the last mark().
    qsizetype countSinceMark(const QString& message) { return messagesSinceMark().count(message); }

    static std::shared_ptr<FakeController> pad(
        const QString& name = QStringLiteral("Xbox Wireless Controller"),
        const QString& category = QStringLiteral("Xbox One"));

    FakeKeyValueStore settings;
    LocalizationManager localization{settings};
    FakeControllerServices controllers;
    FakeInputOutput output;
    FakeFileSystemProbe files;
    std::unique_ptr<KeyboardSimulator> keyboard;
    std::unique_ptr<testing_support::CapturedStdout> captured;
    std::unique_ptr<GameControllerManager> manager;

private:
    qsizetype m_marked = 0;
};
