#pragma once

// CBoardPlaySchedule: the frames a board's own play loop (the SD board's,
// the effects board's) renders, in order, from the cue to the message's
// last frame.
//
// A loop (repeat count, first and last frame) sends the play back to its
// first frame each time it gets one past its last. How its count reads
// depends on the board (Rules::counting): as plays, a count of n plays the
// span n times (0 and 1 once), -1 without end; as repeats, n plays it n + 1
// times, and 0 and -1 without end. The operator's release lets the running
// loop go on at its next end (the pass it is in is finished).
//
// A held pause at a frame is handed to the board once, and its frame is
// rendered Rules::heldRepeats more times (the SD board's field writer shows
// those copies without counting them while it waits for the pause to end).
// The pauses before the cue are skipped; a jump back re-arms the pauses of
// the span.

#include "output/playout/PauseCheck.h"
#include "output/playout/PreloadPlan.h"

#include <cstdint>
#include <list>
#include <vector>

namespace orvia {

// How a board's play reads its loops and held pauses.
struct BoardPlayRules
{
    static constexpr int32_t kSdHeldRepeats = 4;
    // How a loop's repeat count reads.
    enum class Counting { Plays, Repeats };
    Counting counting = Counting::Plays;
    int32_t heldRepeats = kSdHeldRepeats;
};

class CBoardPlaySchedule
{
public:
    static constexpr int32_t kHeldRepeats = BoardPlayRules::kSdHeldRepeats;
    using Rules = BoardPlayRules;
    using LoopCounting = BoardPlayRules::Counting;
    // The effects board's: repeats, and a held pause's frame rendered once.
    static constexpr Rules kRepeatRules{LoopCounting::Repeats, 0};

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
                       int32_t last, BoardPlayRules rules = BoardPlayRules{});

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
    // The passes of `loop` after its first (-1: without end).
    int32_t PassesAfterFirst(const LoopEntry& loop) const;

    const std::list<PauseEntry>& m_pauses;
    const std::vector<LoopEntry>& m_loops;
    std::list<PauseEntry>::const_iterator m_nextPause;
    size_t m_loop = 0;
    // Passes of the current loop still to play after this one; kNotCounted before its first end.
    static constexpr int32_t kNotCounted = -2;
    int32_t m_loopPasses = kNotCounted;
    int32_t m_frame;
    const int32_t m_last;
    const Rules m_rules;
    int32_t m_countdown = 0;
    int32_t m_pauseCount = 0;
    int32_t m_repeatCount = 0;
};

} // namespace orvia
