#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// Every test runs inside a QApplication, so queued calls, timers and widgets behave as in the program.
// The user's own settings are out of reach: QSettings' user scope (where ZandrelApp keeps the settings)
// lies in a directory of this run's own, whoever starts the test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    if (!configHome.isValid() || !qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()))) {
        std::fprintf(stderr, "test_main: no scratch directory for the settings\n");
        return 1;
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
