// The preload of a play: the back-end's limits, the frames the message has,
// and its first pause and loop.

#include "output/playout/PreloadPlan.h"

#include <gtest/gtest.h>

namespace {

using orvia::LoopEntry;
using orvia::PauseEntry;
using orvia::PlanPreload;
using orvia::PreloadRequest;

TEST(PreloadPlanTest, LimitsOfTheBackEndAndTheMessage)
{
    const struct
    {
        const char* what;
        PreloadRequest request;
        int32_t frames;
    } cases[] = {
        {"the message's own length", {100, 20, 2, 50, 0}, 20},
        {"at least 2 of the message's own", {100, 1, 2, 50, 0}, 2},
        {"the default without one", {100, -1, 8, 50, 0}, 8},
        {"the back-end's most", {100, 90, 2, 30, 0}, 30},
        {"the back-end's fewest", {100, 5, 2, 3, 10}, 10},
        {"one short of the frames the play has", {6, 40, 2, 50, 0}, 5},
        {"a static message", {1, 40, 2, 50, 0}, 1},
        {"a base frame buffer preloads nothing", {100, 20, 2, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        std::list<PauseEntry> pauses;
        EXPECT_EQ(PlanPreload(c.request, pauses, {}).frames, c.frames) << c.what;
    }
}

TEST(PreloadPlanTest, APauseOrALoopEndsThePreload)
{
    const PreloadRequest request{100, 50, 2, 200, 0};
    std::list<PauseEntry> pauses{PauseEntry{1, 0, 10, false}, PauseEntry{2, 5, 60, false}};
    auto plan = PlanPreload(request, pauses, {});
    EXPECT_EQ(plan.frames, 10);
    EXPECT_EQ(plan.extraFrames, 0);
    // A soft type-on pause at the limit: 4 frames more after it.
    std::list<PauseEntry> typeOn{PauseEntry{2, 0, 10, true}};
    plan = PlanPreload(request, typeOn, {});
    EXPECT_EQ(plan.frames, 10);
    EXPECT_EQ(plan.extraFrames, 4);
    std::list<PauseEntry> none;
    plan = PlanPreload(request, none, {LoopEntry{3, 25, 40}});
    EXPECT_EQ(plan.frames, 25);
}

TEST(PreloadPlanTest, FromTheCueThePausesBeforeItGo)
{
    PreloadRequest request{70, 50, 2, 200, 0};
    request.startFromCue = true;
    request.cueFrame = 30;
    std::list<PauseEntry> pauses{PauseEntry{1, 0, 10, false}, PauseEntry{1, 0, 29, false}, PauseEntry{1, 0, 45, false}};
    const auto plan = PlanPreload(request, pauses, {});
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses.front().frame, 45);
    EXPECT_EQ(plan.frames, 45);
}

} // namespace
