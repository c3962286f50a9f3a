// The audio cadence of the video frame rates and the samples of a run of
// frames.

#include "core/audio/AudioCadence.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orvia {
namespace {

struct CadenceCase
{
    uint32_t numerator, denominator, rate;
    std::vector<uint32_t> cadence;
};

TEST(AudioCadenceTest, EachRateGivesWholeSamplesPerPattern)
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
        EXPECT_EQ(BuildAudioCadence(c.numerator, c.denominator, c.rate), c.cadence);
    }
}

TEST(AudioCadenceTest, SumsCountTheFramesEndingWithTheLast)
{
    const std::vector<uint32_t> ntsc = BuildAudioCadence(30000, 1001, 48000);
    EXPECT_EQ(SumAudioCadence(ntsc, 4, 1), 1600u);
    EXPECT_EQ(SumAudioCadence(ntsc, 5, 2), 1600u + 1602u);
    EXPECT_EQ(SumAudioCadence(ntsc, 99, 5), 8008u) << "a whole pattern wherever it starts";
    EXPECT_EQ(SumAudioCadence(ntsc, 1000, 11), 2 * 8008u + 1602u);
    EXPECT_EQ(SumAudioCadence(ntsc, 7, 0), 0u);
    EXPECT_EQ(SumAudioCadence(ntsc, -1, 1), 1600u) << "frames before 0 wrap into the pattern";
    const std::vector<uint32_t> pal = BuildAudioCadence(25000, 1000, 48000);
    for (int64_t f : {0, 1, 17, 123456})
        EXPECT_EQ(SumAudioCadence(pal, f, 3), 5760u);
    EXPECT_EQ(SumAudioCadence({}, 3, 3), 0u);
}

} // namespace
} // namespace orvia
