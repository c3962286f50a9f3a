#pragma once

// CBoardPlaySchedule: the frames the SD board's own play loop renders, in
// order, from the cue to the message's last frame.
//
// A loop (repeat count, first and last frame) sends the play back to its
// first frame each time it gets one past its last: a count of n plays the
// span n times (0 and 1 once), -1 without end. The operator's release lets
// the running loop go on at its next end (the pass it is in is finished).
//
// A held pause at a frame is handed to the board once, and its frame is
// rendered kHeldRepeats more times: the board's field writer shows those
// copies without counting them while it waits for the pause to end. The
// pauses before the cue are skipped; a jump back re-arms the pauses of the
// span.

#include "output/playout/PauseCheck.h"
#include "output/playout/PreloadPlan.h"

#include <cstdint>
#include <list>
#include <vector>

namespace orvia {

class CBoardPlaySchedule
{
public:
    static constexpr int32_t kHeldRepeats = 4;

    struct Step
    {
        int32_t frame = 0;
        // A held pause's extra copy of its frame: the board does not count it.
        bool repeat = false;
        // The pause that starts at this frame (null: none).
        const PauseEntry* pause = nullptr;
        // A loop sent the play back to this frame.
        bool loopedBack = false;
    };

    // The play renders `cue` first and ends after `last` (at least the cue).
    CBoardPlaySchedule(const std::list<PauseEntry>& pauses, const std::vector<LoopEntry>& loops, int32_t cue,
                       int32_t last);

    // The next frame to render; false once the play is over. `loopReleased`:
    // the operator let the running loop go on (`*releaseUsed` set when the
    // release ended a loop, so that the caller clears it).
    bool Next(bool loopReleased, Step* step, bool* releaseUsed);
    // The same frame once more (a scene whose clips are not yet done at its
    // last frame holds there).
    Step Hold() const;

    int32_t GetFrame() const { return m_frame; }
    // Held pauses met so far.
    int32_t GetPauseCount() const { return m_pauseCount; }
    // Copies the board does not count, so far.
    int32_t GetRepeatCount() const { return m_repeatCount; }

private:
    void SeekPause(int32_t frame);

    const std::list<PauseEntry>& m_pauses;
    const std::vector<LoopEntry>& m_loops;
    std::list<PauseEntry>::const_iterator m_nextPause;
    size_t m_loop = 0;
    // Passes of the current loop still to play after this one; kNotCounted before its first end.
    static constexpr int32_t kNotCounted = -2;
    int32_t m_loopPasses = kNotCounted;
    int32_t m_frame;
    const int32_t m_last;
    int32_t m_countdown = 0;
    int32_t m_pauseCount = 0;
    int32_t m_repeatCount = 0;
};

} // namespace orvia
