// Time codes: frame counts from their parts at a whole rate, and their text
// in the long and the short form.

#include "core/types/TimeCodeValue.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeCodeValue, PartsAndTheirTextInBothForms)
{
    struct Case
    {
        int32_t frames, seconds, minutes, hours;
        const char* longForm;
        const char* shortForm;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "00:00:00:00", "0:00"},
        {5, 1, 1, 0, "00:01:01:05", "01:01:05"},
        {7, 12, 0, 0, "00:00:12:07", "12:07"},
        {29, 59, 59, 25, "25:59:59:29", "25:59:59:29"},
    };
    for (const Case& c : cases) {
        const orvia::TimeCodeValue value = orvia::TimeCodeToFrames(c.frames, c.seconds, c.minutes, c.hours, 0, 30);
        EXPECT_EQ(orvia::FormatTimeCode(value, false), c.longForm);
        EXPECT_EQ(orvia::FormatTimeCode(value, true), c.shortForm);
        EXPECT_EQ(value.GetHours(), c.hours);
        EXPECT_EQ(value.GetFrames(), c.frames);
    }
}

TEST(TimeCodeValue, AFractionalRateIsRoundedAndTheFlagKept)
{
    const orvia::TimeCodeValue hour = orvia::TimeCodeToFrames(0, 0, 0, 1, 7, 29.97f);
    EXPECT_EQ(hour.rate, 30);
    EXPECT_EQ(hour.total, 108000);
    EXPECT_EQ(hour.flag, 7);
    EXPECT_EQ(orvia::WholeFrameRate(59.94f), 60);
    EXPECT_EQ(orvia::WholeFrameRate(25.0f), 25);
}

TEST(TimeCodeValue, ARateBelowOneHasNoSecondsAndNeverDividesByZero)
{
    const orvia::TimeCodeValue value{0, 0, 1234};
    EXPECT_EQ(value.GetSeconds(), 0);
    EXPECT_EQ(value.GetHours(), 0);
    EXPECT_EQ(value.GetFrames(), 1234);
    EXPECT_EQ(orvia::FormatTimeCode(value, true), "0:1234");
}

} // namespace
