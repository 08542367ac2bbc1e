#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

// The kernel device tests run as PID 1's child in a minimal VM: Qt Core only (no display), with an event
// loop on this thread for the main-thread callbacks of the controller backend and the manager.
// The child process of the SIGKILL test (libinput_pointer_test.cpp).
int holdSpaceUntilKilled();

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--hold-space") == 0) {
        return holdSpaceUntilKilled();
    }
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
