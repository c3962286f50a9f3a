// Playlist time codes: parsing, sums and differences across midnight,
// packed BCD, relative starts and drop-frame labels.

#include "playlist/timing/PlayListTimeCode.h"

#include <gtest/gtest.h>

namespace playlist_timecode_test {

using orvia::playlist::CPlayListTimeCode;

struct SumCase
{
    const char* first;
    const char* second;
    bool add;
    const char* result;
};

class PlayListTimeCodeSums : public ::testing::TestWithParam<SumCase>
{
};

TEST_P(PlayListTimeCodeSums, WrapAtMidnight)
{
    const SumCase& c = GetParam();
    CPlayListTimeCode code(c.first, 30.0F);
    const CPlayListTimeCode other(c.second, 30.0F);
    if (c.add)
        code.Add(other);
    else
        code.Subtract(other);
    EXPECT_EQ(code.Text(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayListTimeCodeSums,
                         ::testing::Values(SumCase{"23:59:45:00", "00:00:30:15", true, "00:00:15:15"},
                                           SumCase{"00:00:00:00", "00:00:00:01", false, "23:59:59:29"},
                                           SumCase{"23:59:55:00", "00:00:10:00", true, "00:00:05:00"},
                                           SumCase{"01:00:00:00", "00:00:00:29", true, "01:00:00:29"},
                                           SumCase{"01:00:00:00", "00:00:00:30", false, "00:59:59:00"}));

TEST(PlayListTimeCode, ParsesElevenCharactersOnly)
{
    const CPlayListTimeCode code("01:02:03:04", 30.0F);
    EXPECT_EQ(code.Hours(), 1);
    EXPECT_EQ(code.Minutes(), 2);
    EXPECT_EQ(code.Seconds(), 3);
    EXPECT_EQ(code.Frames(), 4);
    EXPECT_EQ(code.Total(), ((1 * 60 + 2) * 60 + 3) * 30 + 4);
    for (const char* bad : {"", "1:02:03:04", "01:02:03:045", "garbage text"}) {
        const CPlayListTimeCode zero(bad, 30.0F);
        EXPECT_EQ(zero.Text(), "00:00:00:00") << bad;
        EXPECT_EQ(zero.Total(), 0) << bad;
    }
}

TEST(PlayListTimeCode, PackedBcdBothWaysWithHoursModulo24)
{
    const CPlayListTimeCode code("12:34:56:29", 30.0F);
    EXPECT_EQ(code.ToBcd(), 0x12345629U);
    const CPlayListTimeCode back = CPlayListTimeCode::FromBcd(0x12345629U, 30.0F);
    EXPECT_EQ(back.Text(), "12:34:56:29");
    EXPECT_EQ(back.Total(), code.Total());
    EXPECT_EQ(CPlayListTimeCode(25, 0, 0, 0, 30.0F).ToBcd(), 0x01000000U);
}

TEST(PlayListTimeCode, RelativeStartGivesTheTakeTime)
{
    CPlayListTimeCode take("23:59:55:00", 30.0F);
    take.Add(CPlayListTimeCode::FromBcd(CPlayListTimeCode("00:00:10:00", 30.0F).ToBcd(), 30.0F));
    EXPECT_EQ(take.ToBcd(), 0x00000500U);
}

TEST(PlayListTimeCode, NotEarlierThanGoesByTheFields)
{
    const CPlayListTimeCode early("00:00:00:01", 30.0F);
    const CPlayListTimeCode before("23:59:59:29", 30.0F);
    EXPECT_TRUE(early.IsNotEarlierThan(CPlayListTimeCode("00:00:00:01", 30.0F)));
    EXPECT_FALSE(early.IsNotEarlierThan(before));
}

TEST(PlayListTimeCode, DropFrameLabels)
{
    struct Case
    {
        const char* text;
        float rate;
        bool drop;
    };
    const Case cases[] = {{"00:01:00:00", 29.97F, true}, {"00:01:00:01", 29.97F, true},
                          {"00:01:00:02", 29.97F, false}, {"00:10:00:00", 29.97F, false},
                          {"00:02:00:04", 25.0F, true},  {"00:20:00:00", 25.0F, false},
                          {"00:01:00:00", 24.0F, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CPlayListTimeCode(c.text, c.rate).IsDropFrameLabel(), c.drop) << c.text << " at " << c.rate;
}

TEST(PlayListTimeCode, MillisecondsAndSplitTotal)
{
    EXPECT_DOUBLE_EQ(CPlayListTimeCode("00:00:01:15", 30.0F).Milliseconds(), 1500.0);
    const CPlayListTimeCode split(30 * 3600 + 30 * 61 + 7, 30.0F);
    EXPECT_EQ(split.Text(), "01:01:01:07");
}

} // namespace playlist_timecode_test
