#pragma once

// A table case of a board's play schedule (output/playout/BoardPlaySchedule.h)
// and the frames the schedule renders for it, for the SD and effects boards' tests.

#include "output/playout/BoardPlaySchedule.h"

#include <cstdint>
#include <list>
#include <vector>

namespace orvia::test {

struct ScheduleCase
{
    const char* name;
    std::list<PauseEntry> pauses;
    std::vector<LoopEntry> loops;
    int32_t cue;
    int32_t last;
    // The loop is released once the play has rendered this many frames (-1: never).
    int32_t releaseAfter;
    // Frames in order; a repeat (uncounted by the board) is written -frame - 1.
    std::vector<int32_t> frames;
};

// At most 100 frames.
inline std::vector<int32_t> ScheduleFrames(const ScheduleCase& c, BoardPlayRules rules = BoardPlayRules{})
{
    CBoardPlaySchedule schedule(c.pauses, c.loops, c.cue, c.last, rules);
    std::vector<int32_t> frames;
    CBoardPlaySchedule::Step step;
    bool released = false;
    bool used = false;
    while (frames.size() < 100 && schedule.Next(released, &step, &used)) {
        if (used)
            released = false;
        frames.push_back(step.repeat ? -step.frame - 1 : step.frame);
        if (c.releaseAfter >= 0 && static_cast<int32_t>(frames.size()) == c.releaseAfter)
            released = true;
    }
    return frames;
}

} // namespace orvia::test
