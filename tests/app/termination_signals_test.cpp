// SIGTERM and SIGINT reach the main thread's event loop as one call each, and the first one restores the
// default action.
#include "app/TerminationSignals.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using testing_support::waitUntil;

namespace {

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ASignalBecomesOneCallOnTheMainThread) {
    std::vector<int> received;
    {
        TerminationSignals termination([&](int signalNumber) { received.push_back(signalNumber); });
        ASSERT_EQ(std::raise(GetParam()), 0);
        EXPECT_TRUE(received.empty()) << "not from inside the handler";
        EXPECT_TRUE(waitUntil([&] { return !received.empty(); }));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front(), GetParam());

        struct sigaction current {};
        sigaction(GetParam(), nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << "a second signal takes the default action";
    }
}

INSTANTIATE_TEST_SUITE_P(BothSignals, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
