#pragma once

// The board standard codes of the SD board family and the effects boards:
// one 32-bit code per video format (525 and 625 for the SD interlaced ones,
// 150/159/160 and 223 to 230 for 1080 lines, 323 to 360 for 720 lines).
// These lookups answer the SD test, the frame rate and the width of a code.

#include <cstdint>

namespace orvia {

// True for the SD codes 523, 524, 525, 529, 624, 625 and 626.
bool IsSdBoardStandard(int32_t code);
// Frames per second (the NTSC rates as n * 1000 / 1001); 0 for an unknown code.
double GetBoardStandardFrameRate(int32_t code);
// 720, 1280 or 1920 pixels; 0 for an unknown code.
int32_t GetBoardStandardWidth(int32_t code);

} // namespace orvia
