#include <gtest/gtest.h>

#include <unistd.h>

TEST(KernelSmoke, HasUinput) { EXPECT_EQ(access("/dev/uinput", W_OK), 0); }
TEST(UnprivilegedSmoke, IsNotRoot) { EXPECT_NE(geteuid(), 0u); }
