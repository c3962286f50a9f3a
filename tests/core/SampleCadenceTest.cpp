// The audio cadence of the video frame rates and the samples of a run of
// frames.

#include "core/types/SampleCadence.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orvia {
namespace {

struct CadenceCase
{
    uint32_t numerator, denominator, rate;
    std::vector<uint32_t> cadence;
};

TEST(SampleCadenceTest, EachRateGivesWholeSamplesPerPattern)
{
    const CadenceCase cases[] = {
        {30000, 1001, 48000, {1602, 1602, 1602, 1602, 1600}},
        {60000, 1001, 48000, {801, 801, 801, 801, 800}},
        {25000, 1000, 48000, {1920}},
        {50000, 1000, 48000, {960}},
        {24000, 1001, 48000, {2002}},
        {30000, 1000, 44100, {1470}},
        {0, 1001, 48000, {}},
        {30000, 0, 48000, {}},
        {30000, 1001, 0, {}},
    };
    for (const CadenceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator << " at " << c.rate);
        EXPECT_EQ(BuildSampleCadence(c.numerator, c.denominator, c.rate), c.cadence);
    }
}

TEST(SampleCadenceTest, SumsCountTheFramesEndingWithTheLast)
{
    const std::vector<uint32_t> ntsc = BuildSampleCadence(30000, 1001, 48000);
    EXPECT_EQ(SumSampleCadence(ntsc, 4, 1), 1600u);
    EXPECT_EQ(SumSampleCadence(ntsc, 5, 2), 1600u + 1602u);
    EXPECT_EQ(SumSampleCadence(ntsc, 99, 5), 8008u) << "a whole pattern wherever it starts";
    EXPECT_EQ(SumSampleCadence(ntsc, 1000, 11), 2 * 8008u + 1602u);
    EXPECT_EQ(SumSampleCadence(ntsc, 7, 0), 0u);
    EXPECT_EQ(SumSampleCadence(ntsc, -1, 1), 1600u) << "frames before 0 wrap into the pattern";
    const std::vector<uint32_t> pal = BuildSampleCadence(25000, 1000, 48000);
    for (int64_t f : {0, 1, 17, 123456})
        EXPECT_EQ(SumSampleCadence(pal, f, 3), 5760u);
    EXPECT_EQ(SumSampleCadence({}, 3, 3), 0u);
}

TEST(SampleCadenceTest, RatesAsOutputsKeepThemTakeTheirRatio)
{
    const struct
    {
        double rate;
        uint32_t numerator, denominator;
    } cases[] = {
        {29.97, 30000, 1001}, {static_cast<double>(29.97f), 30000, 1001}, {59.94, 60000, 1001},
        {23.976, 24000, 1001}, {25.0, 25, 1}, {30.0, 30, 1}, {12.5, 12500, 1000}, {0.0, 0, 1}, {-25.0, 0, 1},
    };
    for (const auto& c : cases) {
        const FrameRateRatio ratio = FrameRateToRatio(c.rate);
        EXPECT_EQ(ratio.numerator, c.numerator) << c.rate;
        EXPECT_EQ(ratio.denominator, c.denominator) << c.rate;
    }
    EXPECT_EQ(BuildSampleCadenceForRate(29.97, 48000), (std::vector<uint32_t>{1602, 1602, 1602, 1602, 1600}));
    EXPECT_EQ(BuildSampleCadenceForRate(25.0, 48000), (std::vector<uint32_t>{1920}));
    EXPECT_TRUE(BuildSampleCadenceForRate(0.0, 48000).empty());
}

TEST(SampleCadenceTest, AnOutputsSoundReadsFramesAndPositionsFromThePattern)
{
    const std::vector<uint32_t> ntsc{1602, 1602, 1602, 1602, 1600};
    const std::vector<uint32_t> none;
    EXPECT_EQ(MostSamplesOfCadence(ntsc), 1602u);
    EXPECT_EQ(MostSamplesOfCadence(none), 0u);
    const struct
    {
        int32_t frame;
        uint32_t samples;
        uint32_t position;
    } cases[] = {
        {-1, 0, 0}, {0, 1602, 0}, {1, 1602, 1602}, {4, 1600, 6408}, {5, 1602, 8008}, {9, 1600, 14416},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SamplesOfCadenceFrame(ntsc, c.frame), c.samples) << c.frame;
        EXPECT_EQ(CadencePositionOfFrame(ntsc, c.frame), c.position) << c.frame;
        EXPECT_EQ(SamplesOfCadenceFrame(none, c.frame), 0u) << c.frame;
        EXPECT_EQ(CadencePositionOfFrame(none, c.frame), 0u) << c.frame;
    }
}

} // namespace
} // namespace orvia
