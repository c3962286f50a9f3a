// The speed scale of animated text: the eleven rates, numbers outside 0 to
// 10 held to the ends, and the RTF reader's speed command on the same scale.

#include "text/animation/SpeedScale.h"
#include "text/rtf/RtfParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SpeedScale, NumbersGiveTheirRatesAndOutsideNumbersTheEnds)
{
    struct Case
    {
        double speed;
        double rate;
    };
    for (const Case& c : {Case{0, 0.0}, Case{1, 0.25}, Case{3, 1.0}, Case{5, 4.0}, Case{10, 24.0}, Case{11, 24.0},
                          Case{-1, 0.0}, Case{2.7, 0.5}, Case{NAN, 0.0}, Case{1e300, 24.0}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(orvia::SpeedNumberToRate(c.speed), c.rate);
    }
    for (int64_t speed = -3; speed <= 13; ++speed)
        EXPECT_EQ(orvia::CRtfParser::SpeedRate(speed), orvia::SpeedNumberToRate(static_cast<double>(speed))) << speed;
}

} // namespace
