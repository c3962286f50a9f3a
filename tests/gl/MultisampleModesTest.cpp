// Multisample modes and sample counts, capped by "MAX_FSAA_SAMPLES".

#include "gl/MultisampleModes.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

class MultisampleModesTest : public ::testing::Test
{
protected:
    void TearDown() override { SetCap(8); }
    static void SetCap(int samples)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "MAX_FSAA_SAMPLES", samples);
    }
};

TEST_F(MultisampleModesTest, SamplesOfEachMode)
{
    SetCap(16);
    const struct
    {
        int mode;
        int samples;
        bool nicest;
    } cases[] = {{0, 0, false}, {1, 2, false}, {2, 2, true},  {3, 4, false}, {4, 4, true},  {5, 8, false},
                 {6, 8, true},  {7, 16, false}, {8, 16, true}, {9, 4, false}, {-1, 4, false}, {100, 4, false}};
    for (const auto& c : cases) {
        bool nicest = false;
        EXPECT_EQ(SamplesForMode(c.mode, &nicest), c.samples) << "mode " << c.mode;
        EXPECT_EQ(nicest, c.nicest) << "mode " << c.mode;
    }
    // A mode that is not nicest leaves the flag as it was.
    bool nicest = true;
    SamplesForMode(3, &nicest);
    EXPECT_TRUE(nicest);
    EXPECT_EQ(SamplesForMode(4, nullptr), 4);
}

TEST_F(MultisampleModesTest, ModeOfEachSampleCount)
{
    SetCap(16);
    const struct
    {
        int samples;
        bool nicest;
        int mode;
    } cases[] = {{0, false, 0}, {2, false, 1}, {2, true, 2},  {4, false, 3}, {4, true, 4}, {8, false, 5},
                 {8, true, 6},  {16, false, 7}, {16, true, 8}, {3, false, 0}, {6, true, 0}, {-4, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModeForSamples(c.samples, c.nicest), c.mode) << c.samples << (c.nicest ? " nicest" : "");
    }
}

TEST_F(MultisampleModesTest, TheSettingCapsBothWays)
{
    EXPECT_EQ(GetMaxFsaaSamples(), 8);   // the default
    SetCap(2);
    EXPECT_EQ(GetMaxFsaaSamples(), 2);
    bool nicest = false;
    EXPECT_EQ(SamplesForMode(4, &nicest), 2);
    EXPECT_TRUE(nicest);
    EXPECT_EQ(ModeForSamples(4, true), 2);
    EXPECT_EQ(ModeForSamples(16, false), 1);
    SetCap(8);
    EXPECT_EQ(SamplesForMode(8, nullptr), 8);
    EXPECT_EQ(SamplesForMode(7, nullptr), 8);
    EXPECT_EQ(ModeForSamples(16, true), 6);
    SetCap(0);
    EXPECT_EQ(SamplesForMode(3, nullptr), 0);
    EXPECT_EQ(ModeForSamples(4, false), 0);
    // A negative setting turns multisampling off rather than asking for a
    // negative count.
    SetCap(-3);
    EXPECT_EQ(GetMaxFsaaSamples(), 0);
    EXPECT_EQ(SamplesForMode(3, nullptr), 0);
}

} // namespace
