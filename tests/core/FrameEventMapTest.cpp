// The frame-keyed event map: which events a stretch of frames sets at once
// or schedules, the delay of each frame at the frame rate, the rescale of
// frames above a base, and a real deadline on the timer thread.

#include "core/timers/FrameEventMap.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

using Event = CFrameEventMap::Event;

struct Scheduled
{
    uint32_t delayMs;
    Event event;
};

class FrameEventMapTest : public ::testing::Test
{
protected:
    CFrameEventMap MapAt(float framesPerSecond)
    {
        return CFrameEventMap(framesPerSecond, [this](uint32_t delayMs, const Event& event) {
            scheduled.push_back({delayMs, event});
            return true;
        });
    }
    static Event NewEvent() { return std::make_shared<ThreadEvent>(); }

    std::vector<Scheduled> scheduled;
};

TEST_F(FrameEventMapTest, AStretchSetsItsFirstFrameAndSchedulesTheRest)
{
    CFrameEventMap map = MapAt(25.0f);
    const Event at99 = NewEvent(), at100 = NewEvent(), at125 = NewEvent(), at150 = NewEvent();
    map.Insert(99, at99);
    map.Insert(100, at100);
    map.Insert(125, at125);
    map.Insert(150, at150);
    EXPECT_TRUE(map.Signal(100, 50));
    EXPECT_TRUE(at100->IsSet());
    EXPECT_FALSE(at99->IsSet());
    EXPECT_FALSE(at150->IsSet());
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].event, at125);
    EXPECT_EQ(scheduled[0].delayMs, 1000u);
}

TEST_F(FrameEventMapTest, AnEmptyMapOrAStretchWithoutEventsSignalsNothing)
{
    CFrameEventMap map = MapAt(25.0f);
    EXPECT_FALSE(map.Signal(0, 100));
    map.Insert(10, NewEvent());
    EXPECT_FALSE(map.Signal(11, 100));
    EXPECT_FALSE(map.Signal(10, 0));
}

TEST_F(FrameEventMapTest, TheDelayOfTheNextFrameFollowsTheRate)
{
    EXPECT_EQ(MapAt(25.0f).DelayMs(1), 40u);
    EXPECT_EQ(MapAt(29.97f).DelayMs(1), 33u);
    EXPECT_EQ(MapAt(59.94f).DelayMs(3), 50u);
}

TEST_F(FrameEventMapTest, AFrameKeepsItsFirstEvent)
{
    CFrameEventMap map = MapAt(25.0f);
    const Event first = NewEvent();
    map.Insert(7, first);
    map.Insert(7, NewEvent());
    EXPECT_EQ(map.Find(7), first);
    EXPECT_EQ(map.Size(), 1u);
}

TEST_F(FrameEventMapTest, RescaleMovesOnlyFramesAboveTheBase)
{
    CFrameEventMap map = MapAt(25.0f);
    const Event at5 = NewEvent(), at10 = NewEvent(), at15 = NewEvent();
    map.Insert(5, at5);
    map.Insert(10, at10);
    map.Insert(15, at15);
    map.Rescale(10, 2.0);
    EXPECT_EQ(map.Find(5), at5);
    EXPECT_EQ(map.Find(10), at10);
    EXPECT_EQ(map.Find(20), at15);
    EXPECT_EQ(map.Find(15), nullptr);
}

TEST_F(FrameEventMapTest, WhenFramesMeetTheLowerOnesEventStays)
{
    CFrameEventMap map = MapAt(25.0f);
    const Event at11 = NewEvent(), at12 = NewEvent();
    map.Insert(11, at11);
    map.Insert(12, at12);
    map.Rescale(10, 0.5); // 11 -> 10.5 -> 10, 12 -> 11
    map.Rescale(9, 0.0);  // both to 9
    EXPECT_EQ(map.Size(), 1u);
    EXPECT_EQ(map.Find(9), at11);
}

TEST(FrameEventMapDeadline, TheTimerThreadSetsAScheduledEvent)
{
    CFrameEventMap map(25.0f);
    const Event later = std::make_shared<ThreadEvent>();
    map.Insert(2, later);
    ASSERT_TRUE(map.Signal(0, 5));
    EXPECT_TRUE(later->Wait(5000));
}

} // namespace
} // namespace orvia::test
