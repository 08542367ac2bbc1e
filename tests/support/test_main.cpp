#include <QApplication>

#include <gtest/gtest.h>

// Every test runs inside a QApplication, so queued calls, timers and widgets behave as in the program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
