#include <gtest/gtest.h>

#include <QCoreApplication>

// The kernel device tests run as PID 1's child in a minimal VM: Qt Core only (no display), with an event
// loop on this thread for the main-thread callbacks of the controller backend and the manager.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
