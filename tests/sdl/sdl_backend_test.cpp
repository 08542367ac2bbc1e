// The SDL backend against real SDL, with SDL's in-process virtual controllers.

#include "controller/ControllerType.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/ButtonChangeRecorder.h"
#include "support/MappingDatabase.h"
#include "support/RecordingObserver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

using testing_support::waitUntil;

namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override { start(QString()); }
    void TearDown() override {
        if (services) {
            services->removeObserver(&observer);
        }
    }

    void start(const QString& mappingPath) {
        services = createSdlControllerServices(mappingPath);
        services->addObserver(&observer);
    }

    // Attaches a pad and waits for its announcement.
    std::shared_ptr<Controller> connect(const VirtualPadIdentity& identity,
                                        std::unique_ptr<SdlVirtualPad>& pad) {
        const std::size_t before = observer.connected.size();
        pad = SdlVirtualPad::attach(*services, identity);
        EXPECT_TRUE(pad);
        EXPECT_TRUE(waitUntil([&] { return observer.connected.size() > before; }));
        return observer.connected.size() > before ? observer.connected.back() : nullptr;
    }

    RecordingObserver observer;
    std::unique_ptr<ControllerServices> services;
};

TEST_F(SdlBackendTest, AnnouncesAttachAndDetachOnTheMainThreadWithTheSameObject) {
    EXPECT_TRUE(services->controllers().empty());
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x045e, 0x02ea, QStringLiteral("Test Pad"), true}, pad);
    ASSERT_TRUE(controller);
    ASSERT_EQ(services->controllers().size(), 1u);
    EXPECT_EQ(services->controllers().front(), controller);

    pad->detach();
    ASSERT_TRUE(waitUntil([&] { return !observer.disconnected.empty(); }));
    EXPECT_EQ(observer.disconnected.front(), controller);
    EXPECT_TRUE(services->controllers().empty());
    EXPECT_EQ(observer.connected.size(), 1u);
    EXPECT_TRUE(observer.onMainThread);
}

struct FamilyCase {
    std::uint16_t vendorId;
    std::uint16_t productId;
    const char* name;
    const char* category;
    ControllerType type;
};

TEST_F(SdlBackendTest, NamesCategoriesAndFamiliesOfTheKnownPads) {
    const FamilyCase cases[] = {
        {0x045e, 0x028e, "Xbox 360 Controller", "Xbox 360", ControllerType::xbox},
        {0x045e, 0x02ea, "Xbox One Controller", "Xbox One", ControllerType::xbox},
        {0x054c, 0x09cc, "PS4 Controller", "DualShock 4", ControllerType::ps4},
        {0x054c, 0x0ce6, "PS5 Controller", "DualSense", ControllerType::ps5},
        {0x057e, 0x2009, "Nintendo Switch Pro Controller", "Switch Pro Controller",
         ControllerType::switchPro},
        {0x1234, 0x5678, "Generic Pad", "Virtual", ControllerType::unknown},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SdlVirtualPad> pad;
        const auto controller = connect({c.vendorId, c.productId, QString::fromUtf8(c.name), true}, pad);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->vendorName(), QString::fromUtf8(c.name));
        EXPECT_EQ(controller->productCategory(), QString::fromUtf8(c.category));
        EXPECT_EQ(identifyControllerType(controller->vendorName(), controller->productCategory()), c.type);
        EXPECT_TRUE(controller->extendedGamepad());
        EXPECT_FALSE(controller->hasMicroGamepad());
    }
}

TEST_F(SdlBackendTest, EveryElementReadsPressedAndReachesTheEdgeObserverOncePerChange) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x045e, 0x02ea, QStringLiteral("Xbox One Controller"), true}, pad);
    ASSERT_TRUE(controller);
    const auto profile = controller->extendedGamepad();
    ASSERT_TRUE(profile);
    ButtonChangeRecorder recorder(*services);
    for (GamepadButton button : kAllGamepadButtons) {
        EXPECT_TRUE(profile->hasElement(button)) << rawValue(button).toStdString();
    }
    for (GamepadButton button : kAllGamepadButtons) {
        SCOPED_TRACE(rawValue(button).toStdString());
        pad->setButton(button, true);
        ASSERT_TRUE(waitUntil([&] { return recorder.changesOf(button).size() == 1; }));
        EXPECT_TRUE(profile->isPressed(button));
        EXPECT_EQ(profile->pressCount(button), 1u);
        EXPECT_TRUE(recorder.changesOf(button)[0].pressed);
        EXPECT_EQ(recorder.changesOf(button)[0].pressSerial, 1u);
        pad->setButton(button, false);
        ASSERT_TRUE(waitUntil([&] { return recorder.changesOf(button).size() == 2; }));
        EXPECT_FALSE(profile->isPressed(button));
        EXPECT_FALSE(recorder.changesOf(button)[1].pressed);
        EXPECT_EQ(recorder.changesOf(button)[1].pressSerial, 1u);
        for (GamepadButton other : kAllGamepadButtons) {
            if (other != button) {
                EXPECT_FALSE(profile->isPressed(other)) << rawValue(other).toStdString();
            }
        }
    }
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    for (GamepadButton button : kAllGamepadButtons) {
        EXPECT_EQ(recorder.changesOf(button).size(), 2u) << rawValue(button).toStdString();
    }
    for (const ButtonChangeRecorder::Call& call : recorder.calls()) {
        EXPECT_EQ(call.profile, profile.get());
    }
    // Seen where SDL reads them, before the main thread hears of anything.
    EXPECT_FALSE(recorder.calledOnMainThread);
}

TEST_F(SdlBackendTest, APressReleasedAtOnceStillReachesTheSnapshotAndTheEdgeObserver) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x054c, 0x09cc, QStringLiteral("Wireless Controller"), true}, pad);
    ASSERT_TRUE(controller);
    const auto profile = controller->extendedGamepad();
    ButtonChangeRecorder recorder(*services);
    for (int i = 0; i < 3; ++i) {
        pad->setButton(GamepadButton::buttonX, true);
        pad->setButton(GamepadButton::buttonX, false);
    }
    ASSERT_TRUE(waitUntil([&] { return recorder.calls().size() == 6; }));
    const std::vector<ButtonChange> changes = recorder.changesOf(GamepadButton::buttonX);
    EXPECT_EQ(profile->pressCount(GamepadButton::buttonX), 3u);
    EXPECT_EQ(changes[4].pressSerial, 3u);
    EXPECT_TRUE(changes[4].pressed);
    EXPECT_FALSE(changes[5].pressed);
}

TEST_F(SdlBackendTest, ATriggerCountsAsPressedAboveHalfTravel) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x054c, 0x0ce6, QStringLiteral("DualSense"), true}, pad);
    ASSERT_TRUE(controller);
    const auto profile = controller->extendedGamepad();
    ButtonChangeRecorder recorder(*services);
    const auto changesOfTrigger = [&] { return recorder.changesOf(GamepadButton::leftTrigger); };
    pad->setTrigger(GamepadButton::leftTrigger, 0.45f);
    pad->setButton(GamepadButton::buttonA, true);  // a marker: once it is seen, the trigger change was too
    ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonA); }));
    testing_support::processEventsFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(profile->isPressed(GamepadButton::leftTrigger));
    EXPECT_TRUE(changesOfTrigger().empty());

    pad->setTrigger(GamepadButton::leftTrigger, 0.55f);
    ASSERT_TRUE(waitUntil([&] { return changesOfTrigger().size() == 1; }));
    EXPECT_TRUE(profile->isPressed(GamepadButton::leftTrigger));
    EXPECT_TRUE(changesOfTrigger()[0].pressed);
    EXPECT_NEAR(changesOfTrigger()[0].value, 0.55f, 0.01f);

    pad->setTrigger(GamepadButton::leftTrigger, 0.8f);  // further travel is no new press
    pad->setTrigger(GamepadButton::leftTrigger, 0.3f);
    ASSERT_TRUE(waitUntil([&] { return changesOfTrigger().size() == 2; }));
    EXPECT_FALSE(changesOfTrigger()[1].pressed);
    EXPECT_EQ(profile->pressCount(GamepadButton::leftTrigger), 1u);
}

// A trigger resting at half travel jitters across the middle: one press, held until the trigger goes back
// below 40 %; resting between 40 % and half travel, it is never pressed at all.
TEST_F(SdlBackendTest, ATriggerJitteringAtHalfTravelIsOnePressUntilItFallsBelowFortyPercent) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x045e, 0x0b13, QStringLiteral("Xbox Wireless Controller"), true}, pad);
    ASSERT_TRUE(controller);
    const auto profile = controller->extendedGamepad();
    ButtonChangeRecorder recorder(*services);
    const auto changes = [&] { return recorder.changesOf(GamepadButton::rightTrigger); };
    // A marker: once the backend sees it, it has seen every trigger value set before it.
    bool marker = false;
    const auto settle = [&] {
        marker = !marker;
        pad->setButton(GamepadButton::buttonY, marker);
        ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonY) == marker; }));
        testing_support::processEventsFor(std::chrono::milliseconds(20));
    };
    const auto jitterAround = [&](float travel) {
        for (int i = 0; i < 200; ++i) {
            pad->setTrigger(GamepadButton::rightTrigger, travel + (i % 2 ? 2.0f : -2.0f) / 32767.0f);
        }
    };

    jitterAround(16384.0f / 32767.0f);
    settle();
    EXPECT_EQ(profile->pressCount(GamepadButton::rightTrigger), 1u);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_TRUE(changes()[0].pressed);

    pad->setTrigger(GamepadButton::rightTrigger, 0.41f);
    settle();
    EXPECT_TRUE(profile->isPressed(GamepadButton::rightTrigger));
    EXPECT_EQ(changes().size(), 1u);

    pad->setTrigger(GamepadButton::rightTrigger, 0.39f);
    ASSERT_TRUE(waitUntil([&] { return changes().size() == 2; }));
    EXPECT_FALSE(changes()[1].pressed);

    jitterAround(0.45f);
    settle();
    EXPECT_FALSE(profile->isPressed(GamepadButton::rightTrigger));
    EXPECT_EQ(profile->pressCount(GamepadButton::rightTrigger), 1u);
    EXPECT_EQ(changes().size(), 2u);
}

TEST_F(SdlBackendTest, SticksReadUpwardsPositiveAndADetachedDeviceReadsReleasedAndCentred) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x045e, 0x028e, QStringLiteral("Xbox 360 Controller"), true}, pad);
    ASSERT_TRUE(controller);
    const auto profile = controller->extendedGamepad();
    pad->setLeftStick(0.5f, 1.0f);
    pad->setRightStick(-1.0f, -0.25f);
    pad->setButton(GamepadButton::buttonB, true);
    ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonB); }));
    EXPECT_NEAR(profile->leftThumbstick().x, 0.5f, 0.01f);
    EXPECT_NEAR(profile->leftThumbstick().y, 1.0f, 0.01f);
    EXPECT_NEAR(profile->rightThumbstick().x, -1.0f, 0.01f);
    EXPECT_NEAR(profile->rightThumbstick().y, -0.25f, 0.01f);
    EXPECT_TRUE(profile->isConnected());

    pad.reset();
    ASSERT_TRUE(waitUntil([&] { return !observer.disconnected.empty(); }));
    EXPECT_FALSE(profile->isConnected());
    EXPECT_FALSE(profile->isPressed(GamepadButton::buttonB));
    EXPECT_EQ(profile->leftThumbstick().x, 0.0f);
    EXPECT_EQ(profile->leftThumbstick().y, 0.0f);
    EXPECT_EQ(profile->rightThumbstick().x, 0.0f);
    EXPECT_EQ(profile->pressCount(GamepadButton::buttonB), 1u);
    // The profile outlives the services that made it.
    services->removeObserver(&observer);
    services.reset();
    EXPECT_FALSE(profile->isPressed(GamepadButton::buttonB));
}

TEST_F(SdlBackendTest, AJoystickWithoutAMappingHasNoExtendedProfile) {
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x1234, 0x5678, QStringLiteral("Plain Stick"), false}, pad);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->vendorName(), QStringLiteral("Plain Stick"));
    EXPECT_FALSE(controller->extendedGamepad());
}

TEST_F(SdlBackendTest, MappingsOfGamecontrollerdbAreAdded) {
    services->removeObserver(&observer);
    services.reset();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("gamecontrollerdb.txt"));
    // Lines for other pads first, so that the stick below comes while the file still goes in. SDL's GUID of
    // a virtual joystick 1234:5678 of unknown type, name checksum left out.
    ASSERT_TRUE(testing_support::writeMappingDatabase(
        path, 3000,
        "# a comment line\n"
        "ff000000341200007856000000007600,Mapped Stick,a:b0,b:b1,x:b2,y:b3,back:b4,start:b6,"
        "leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
        "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,platform:Linux,"
        "\n"));
    testing_support::CapturedStdout output;
    start(path);
    // Plugged in while the file goes in: held back until it is in, then a controller by its mapping.
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x1234, 0x5678, QStringLiteral("Plain Stick"), false}, pad);
    EXPECT_TRUE(output.text().contains(QStringLiteral("添加 3001 个手柄映射")))
        << output.text().toStdString();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->vendorName(), QStringLiteral("Mapped Stick"));
    const auto profile = controller->extendedGamepad();
    ASSERT_TRUE(profile);
    pad->setButton(GamepadButton::menu, true);
    EXPECT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::menu); }));
}

// A user's line for a pad already open applies once the file is in, without a re-plug: whether SDL
// changes the open controller's mapping itself (the line replaces the mapping the pad has) or the pad
// must be opened again (it has SDL's XInput layout by its name, which the line does not replace). The pad
// stays the same controller; a button held under the old mapping comes up, and the one the held button
// means now reads pressed without a press: nobody pressed anything.
TEST_F(SdlBackendTest, AUserMappingForAnOpenPadAppliesWithoutAReplug) {
    constexpr int kOtherPads = 3000;
    const struct {
        const char* name;
        bool ownLayout;
    } cases[] = {{"Test Pad", true}, {"Xbox One Controller", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->removeObserver(&observer);
        services.reset();
        observer = RecordingObserver();
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("gamecontrollerdb.txt"));
        // Lines for other pads first, so that the pad below is open before its line goes in. SDL's GUID of
        // a virtual game controller 045e:02ea, name checksum left out; A and B swapped.
        ASSERT_TRUE(testing_support::writeMappingDatabase(
            path, kOtherPads,
            "ff0000005e040000ea02000000007601,User Pad,a:b1,b:b0,x:b2,y:b3,start:b6,leftx:a0,lefty:a1,"
            "rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,platform:Linux,\n"));
        testing_support::CapturedStdout output;
        start(path);
        ButtonChangeRecorder recorder(*services);
        std::unique_ptr<SdlVirtualPad> pad;
        const auto controller = connect({0x045e, 0x02ea, QString::fromUtf8(c.name), true, c.ownLayout}, pad);
        ASSERT_TRUE(controller);
        const auto profile = controller->extendedGamepad();
        ASSERT_TRUE(profile);
        pad->setButton(GamepadButton::buttonA, true);
        ASSERT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonA); }));
        ASSERT_FALSE(output.text().contains(QStringLiteral("个手柄映射")))
            << "the file went in too fast to tell";

        // SDL counts a line that replaces a mapping as none added.
        ASSERT_TRUE(waitUntil([&] { return output.text().contains(QStringLiteral("个手柄映射")); },
                              std::chrono::seconds(20)))
            << output.text().toStdString();
        // The SDL thread takes the new mapping element by element: wait for the last of them too.
        EXPECT_TRUE(waitUntil([&] {
            return !profile->isPressed(GamepadButton::buttonA) &&
                   profile->isPressed(GamepadButton::buttonB) && !profile->hasElement(GamepadButton::options);
        })) << "A up, B held and no back button (the line has none): "
            << profile->isPressed(GamepadButton::buttonA) << profile->isPressed(GamepadButton::buttonB)
            << profile->hasElement(GamepadButton::options);
        // The pad's first button is B now: letting go of it lets go of B.
        pad->setButton(GamepadButton::buttonA, false);
        EXPECT_TRUE(waitUntil([&] { return !profile->isPressed(GamepadButton::buttonB); }));
        // And its second is A.
        pad->setButton(GamepadButton::buttonB, true);
        EXPECT_TRUE(waitUntil([&] { return profile->isPressed(GamepadButton::buttonA); }));

        const auto a = recorder.changesOf(GamepadButton::buttonA);
        ASSERT_EQ(a.size(), 3u);
        EXPECT_TRUE(a[0].pressed && a[0].pressSerial == 1);
        EXPECT_TRUE(!a[1].pressed && a[1].pressSerial == 1);
        EXPECT_TRUE(a[2].pressed && a[2].pressSerial == 2);
        const auto b = recorder.changesOf(GamepadButton::buttonB);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_FALSE(b[0].pressed);
        EXPECT_EQ(profile->pressCount(GamepadButton::buttonB), 0u);
        // Still the one controller, never gone.
        EXPECT_EQ(observer.connected.size(), 1u);
        EXPECT_TRUE(observer.disconnected.empty());
        EXPECT_EQ(services->controllers(), std::vector<std::shared_ptr<Controller>>{controller});
        EXPECT_TRUE(profile->isConnected());
    }
}

TEST_F(SdlBackendTest, AMissingOrUnreadableMappingFileIsReportedAndSkipped) {
    services->removeObserver(&observer);
    services.reset();
    QTemporaryDir directory;
    {
        testing_support::CapturedStdout output;
        start(directory.filePath(QStringLiteral("gamecontrollerdb.txt")));
        EXPECT_TRUE(output.text().contains(QStringLiteral("未找到手柄映射文件")))
            << output.text().toStdString();
    }
    services->removeObserver(&observer);
    services.reset();
    const QString garbage = directory.filePath(QStringLiteral("garbage.txt"));
    ASSERT_TRUE(testing_support::writeMappingDatabase(garbage, 0, "not a mapping\n\x01\x02\x03\n"));
    testing_support::CapturedStdout output;
    start(garbage);
    EXPECT_TRUE(waitUntil([&] { return output.text().contains(QStringLiteral("添加 0 个手柄映射")); }))
        << output.text().toStdString();
    std::unique_ptr<SdlVirtualPad> pad;
    EXPECT_TRUE(connect({0x045e, 0x02ea, QStringLiteral("Xbox One Controller"), true}, pad));
}

// A mapping file of 50 000 lines takes SDL minutes to add: the services start at once, a controller SDL
// knows connects and delivers input while the lines go in, a device only the file would map is held back
// until it is in, and the services end at once, half-way through.
TEST_F(SdlBackendTest, AHugeMappingFileIsAddedWhileControllersWorkAndStopsAtOnce) {
    services->removeObserver(&observer);
    services.reset();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("gamecontrollerdb.txt"));
    ASSERT_TRUE(testing_support::writeMappingDatabase(path, 50000));
    testing_support::CapturedStdout output;
    start(path);

    std::unique_ptr<SdlVirtualPad> plain =
        SdlVirtualPad::attach(*services, {0x1234, 0x5678, QStringLiteral("Plain Stick"), false});
    ASSERT_TRUE(plain);
    std::unique_ptr<SdlVirtualPad> pad;
    const auto controller = connect({0x045e, 0x02ea, QStringLiteral("Xbox One Controller"), true}, pad);
    ASSERT_TRUE(controller && controller->extendedGamepad());
    pad->setButton(GamepadButton::buttonB, true);
    EXPECT_TRUE(waitUntil([&] { return controller->extendedGamepad()->isPressed(GamepadButton::buttonB); }));
    // Still adding: the plain stick waits, unannounced.
    ASSERT_FALSE(output.text().contains(QStringLiteral("个手柄映射"))) << "the file went in too fast to tell";
    EXPECT_EQ(observer.connected.size(), 1u);

    services->removeObserver(&observer);
    services.reset();
    EXPECT_FALSE(output.text().contains(QStringLiteral("个手柄映射"))) << "the end waited for the file";
}

// A mapping file that is no regular file is neither read nor waited for, and says so.
TEST_F(SdlBackendTest, AMappingFileThatIsNoRegularFileIsSkipped) {
    QTemporaryDir directory;
    const QString fifo = directory.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(qPrintable(fifo), 0600), 0);
    const QString zero = directory.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {fifo, zero}) {
        services->removeObserver(&observer);
        services.reset();
        testing_support::CapturedStdout output;
        start(path);
        EXPECT_TRUE(waitUntil([&] { return output.text().contains(QStringLiteral("不是普通文件，未读取")); }))
            << output.text().toStdString();
        EXPECT_FALSE(output.text().contains(QStringLiteral("未找到"))) << output.text().toStdString();
        std::unique_ptr<SdlVirtualPad> pad;
        EXPECT_TRUE(connect({0x045e, 0x02ea, QStringLiteral("Xbox One Controller"), true}, pad));
    }
}

}  // namespace
