#pragma once

// LoopSpan: one loop of a message as the loop node's keys describe it: it
// starts at a key of "LoopEnabled", ends "LoopFrames" later and repeats
// "LoopIterations" times (HUGE_VAL: endless). Frames are absolute scene
// frames. Built by CLoopPrimitive::GetLoopAt and owned by its receiver.

#include <cstdint>

struct LoopSpan
{
    bool enabled = false;
    int32_t start = 0;
    int32_t end = 0;
    double iterations = 0.0;

    // The same loop: equal start, end and iterations (a NaN never equals).
    bool IsSameLoop(const LoopSpan& other) const
    {
        return start == other.start && end == other.end && iterations == other.iterations;
    }
};
