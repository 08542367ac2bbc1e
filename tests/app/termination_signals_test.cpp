// SIGTERM, SIGINT and SIGHUP reach the main thread's event loop as one call each; a second one lets go of
// what is held, then the process dies of it, also while the orderly exit is letting go itself.
#include "app/TerminationSignals.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>
#include <vector>

using testing_support::waitUntil;

namespace {

void writeReleasedThen(const std::function<void()>& then) {
    const char line[] = "released\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    then();
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ASignalBecomesOneCallOnTheMainThread) {
    std::vector<int> received;
    TerminationSignals termination([&](int signalNumber) { received.push_back(signalNumber); });
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_TRUE(received.empty()) << "not from inside the handler";
    EXPECT_TRUE(waitUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), GetParam());
}

TEST_P(TerminationSignalsTest, ASecondSignalLetsGoOfWhatIsHeldThenEndsTheProcessOfIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            bool first = false;
            TerminationSignals termination([&](int) { first = true; });
            SignalRelease release(termination, writeReleasedThen, {});
            std::raise(signalNumber);
            waitUntil([&] { return first; });
            std::raise(signalNumber);
            // The release and the death come from the signals' own thread.
            for (;;) {
                pause();
            }
        },
        ::testing::KilledBySignal(signalNumber), "released");
}

// The orderly exit lets go of what is held while the release is still set: a second signal that comes
// while it does (a tap still completing) is released as any other.
TEST_P(TerminationSignalsTest, ASecondSignalWhileTheReleaseSettlesStillLetsGoOfWhatIsHeld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            bool first = false;
            TerminationSignals termination([&](int) { first = true; });
            std::raise(signalNumber);
            waitUntil([&] { return first; });
            {
                const SignalRelease release(termination, writeReleasedThen, [signalNumber] {
                    std::raise(signalNumber);
                    for (;;) {
                        pause();
                    }
                });
            }
        },
        ::testing::KilledBySignal(signalNumber), "released");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
