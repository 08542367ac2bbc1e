// The X server of an XTest output dies while another thread (the stick thread, in the program) posts
// through it: the call that finds it gone reports the loss, once, on its own thread, every later call fails
// at once, and nothing ends the process.
#include "platform/x11/XTestOutput.h"
#include "support/PrivateXServer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(XTestDisplayLoss, TheCallThatFindsTheServerGoneReportsItOnceOnItsThreadAndLaterCallsFail) {
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    std::atomic<int> losses = 0;
    std::thread::id lostOn;  // written by the reporting thread, read after it is joined
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display().toLocal8Bit());
    auto output = createXTestOutput(InputReach::everyWindow, [&] {
        ++losses;
        lostOn = std::this_thread::get_id();
    });
    qputenv("DISPLAY", display);
    ASSERT_TRUE(output);
    ASSERT_TRUE(output->movePointerBy(1, 1));

    server.kill();
    std::thread::id poster;
    bool moved = true;
    bool clicked = true;
    bool keyed = true;
    std::thread stick([&] {
        poster = std::this_thread::get_id();
        moved = output->movePointerBy(5, 5);
        clicked = output->post(MouseButton::left, Press::down);
        keyed = output->post(KeyboardKey::a, Press::down);
        output->scrollByPixels(30, 30);
    });
    stick.join();
    EXPECT_FALSE(moved);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(keyed);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(lostOn, poster);
    // On the main thread, as the program's end destroys it: returns (the dead connection stays open).
    EXPECT_FALSE(output->post(KeyboardKey::a, Press::up));
    output.reset();
    EXPECT_EQ(losses, 1);
}
