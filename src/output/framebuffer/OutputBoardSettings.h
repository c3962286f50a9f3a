#pragma once

// A board's settings as its configuration stores them, which
// CFrameBuffer::ApplyBoardSettings applies field by field in the order
// below (the standard word first), each through the option, offset,
// genlock or render-option call beside it.

#include <cstdint>

namespace orvia {

struct OutputBoardSettings
{
    uint32_t standard = 0;       // the standard word, applied first
    int32_t timing = 0;          // 1: option 0, else option 1
    int32_t keying = 0;          // 1: option 2, else option 3
    int32_t loop = 0;            // 1: option 19, else option 20
    bool colourBars = false;     // 1: option 9, else option 8
    bool blanking = false;       // 1: option 6, else option 7
    int32_t offsetH = 0;         // option 18
    int16_t offsetV = 0;         // option 17
    int8_t offsetB = 0;          // SetOffsetB
    int32_t delay = 0;           // option 25
    int32_t genlock = 0;         // SetGenlock
    int32_t level = 0;           // option 23 (selector 1) or 24
    int32_t levelSelector = 0;
    uint32_t renderMask = 0;     // SetRenderOptions
    bool downstream = false;     // 1: option 45, else option 44
    bool fieldDominance = false; // 1: option 43, else option 42
    bool audio = false;          // 1: option 49, else option 48
};

} // namespace orvia
