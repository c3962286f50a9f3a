// The frame clock: deadlines from the start and the frame count at the exact
// rates, so that no play drifts however long it runs.

#include "output/playout/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFramePacer;
using orvia::FrameRate;

TEST(FramePacerTest, DeadlinesAreExactAtEveryRate)
{
    const struct
    {
        FrameRate rate;
        int64_t frame;
        int64_t nanos;
    } cases[] = {
        {{30000, 1001}, 1, 33366666},
        {{30000, 1001}, 3, 100100000},
        {{30000, 1001}, 30000, 1001000000000},
        // 60000 fields of 59.94 take exactly 1001 s; an hour's 215784 fields
        // end 3.6 ms short of the hour.
        {{60000, 1001}, 60000, 1001000000000},
        {{60000, 1001}, 215784, 3599996400000},
        {{25, 1}, 90000, 3600000000000},
        {{50, 1}, 7, 140000000},
        {{60000, 1001}, 0, 0},
        {{60000, 1001}, -5, 0},
        // A day's worth of 29.97 frames, still exact to the nanosecond.
        {{30000, 1001}, 2589408, 86399913600000},
    };
    for (const auto& c : cases) {
        const CFramePacer pacer(c.rate);
        EXPECT_EQ(pacer.OffsetNanos(c.frame), c.nanos) << c.rate.numerator << "/" << c.rate.denominator << " " << c.frame;
    }
}

TEST(FramePacerTest, DeadlinesDoNotAddUpRoundedPeriods)
{
    // Adding the period rounded to whole nanoseconds would be 2/3 ns short a
    // frame; the deadline of frame n never differs from n exact periods by
    // more than the truncation of that one value.
    const CFramePacer pacer(FrameRate{60000, 1001});
    const int64_t period = pacer.OffsetNanos(1);
    int64_t added = 0;
    for (int64_t n = 1; n <= 600000; ++n) {
        added += period;
    }
    EXPECT_EQ(pacer.OffsetNanos(600000), 10010000000000);
    EXPECT_NE(added, pacer.OffsetNanos(600000));
}

TEST(FramePacerTest, FastModeNeverWaits)
{
    CFramePacer pacer(FrameRate{25, 1}, true);
    pacer.Start(CFramePacer::Clock::now() + std::chrono::hours(1));
    const auto before = CFramePacer::Clock::now();
    EXPECT_EQ(pacer.WaitFor(10), 0);
    EXPECT_LT(CFramePacer::Clock::now() - before, std::chrono::minutes(1));
    EXPECT_EQ(pacer.Deadline(25) - pacer.GetStart(), std::chrono::seconds(1));
}

TEST(FramePacerTest, AFrameAlreadyDueReportsHowLate)
{
    CFramePacer pacer(FrameRate{50, 1});
    pacer.Start(CFramePacer::Clock::now() - std::chrono::seconds(10));
    // Frame 1 was due 9.98 s ago.
    EXPECT_GE(pacer.WaitFor(1), 9980000000);
}

} // namespace
