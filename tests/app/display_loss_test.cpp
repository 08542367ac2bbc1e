// A write to a peer that is gone (the X server's socket, when the server dies between xcb's poll() and its
// write()) fails with EPIPE while a DisplayLoss lives, instead of SIGPIPE ending the process silently.
#include "app/DisplayLoss.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

TEST(DisplayLoss, AWriteToAPeerThatIsGoneFailsInsteadOfEndingTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // As a program starts: with SIGPIPE's default, whatever the test runner was given.
            std::signal(SIGPIPE, SIG_DFL);
            const DisplayLoss loss;
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
                std::exit(2);
            }
            close(ends[1]);
            const char byte = 0;
            const bool failed = write(ends[0], &byte, 1) == -1 && errno == EPIPE;
            std::fprintf(stderr, failed ? "EPIPE\n" : "the write did not fail\n");
            std::exit(failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "EPIPE");
}
