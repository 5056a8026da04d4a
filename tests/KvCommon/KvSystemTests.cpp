/*
 * Tests how a platform core count is clamped into a worker count of 1 to 255, and the process-wide
 * override that can replace that count. The fixture clears the override after each test.
 */
#include "KvCommon/KvSystem.h"

#include <gtest/gtest.h>

#include <climits>

using kvn::KvSystem;

TEST(KvSystem, ClampsThePlatformAnswerToAWorkerCount)
{
    struct Case {
        long platform;
        int expected;
    };
    // Zero, negative values and LONG_MIN become 1; anything above 255, up to LONG_MAX, becomes
    // 255.
    const Case cases[] = {{0, 1},     {-3, 1},     {LONG_MIN, 1}, {1, 1},       {8, 8},
                          {255, 255}, {256, 255}, {1000, 255},   {LONG_MAX, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(KvSystem::ClampCoreCount(c.platform), c.expected) << c.platform;
}

class KvSystemOverride : public ::testing::Test
{
protected:
    // The override is global state, so resetting it to 0 keeps later tests on the platform count.
    void TearDown() override { KvSystem::SetCPUCoreCountOverride(0); }
};

TEST_F(KvSystemOverride, ForcesTheCountAndZeroRestoresThePlatform)
{
    const int platform = KvSystem::GetCPUCoreCount();
    EXPECT_GE(platform, 1);
    EXPECT_LE(platform, 255);

    KvSystem::SetCPUCoreCountOverride(3);
    EXPECT_EQ(KvSystem::GetCPUCoreCount(), 3);
    KvSystem::SetCPUCoreCountOverride(1);
    EXPECT_EQ(KvSystem::GetCPUCoreCount(), 1);
    KvSystem::SetCPUCoreCountOverride(1000);
    // An override is clamped like a platform answer: 1000 reads as 255.
    EXPECT_EQ(KvSystem::GetCPUCoreCount(), 255);

    KvSystem::SetCPUCoreCountOverride(0);
    EXPECT_EQ(KvSystem::GetCPUCoreCount(), platform);
    KvSystem::SetCPUCoreCountOverride(7);
    // A negative value clears the earlier override of 7 instead of being ignored.
    KvSystem::SetCPUCoreCountOverride(-5);
    EXPECT_EQ(KvSystem::GetCPUCoreCount(), platform) << "a negative override is no override";
}
