#pragma once

// The pause walk of a Type On text: the frames, counted from the start of
// typing, at which typing reaches a paragraph end and waits one frame.

#include <cstdint>

struct TypeOnState;

namespace orvia {

struct TypeOnPausePosition
{
    // Paragraph ends passed by the frame.
    int32_t passed = 0;
    // The reveal index of the last one passed + 1 (-1 when none was).
    int32_t reached = -1;
};

// Whether `frame` is the pause frame of a paragraph end: entry i of the
// state's paragraph ends (e) pauses at trunc((e + 1) * framesPerStep + i + 1),
// e + 1 steps of framesPerStep frames each and one frame for every paragraph
// end up to this one. The walk stops at the first pause frame above `frame`.
// False without a state or paragraph ends, or for a negative (or not a
// number) framesPerStep. `position`, when given, tells how far the walk went.
bool FindTypeOnPauseFrame(int32_t frame, double framesPerStep, const TypeOnState* state,
                          TypeOnPausePosition* position = nullptr);

} // namespace orvia
