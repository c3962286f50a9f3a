#pragma once

// The video boards' numeric video format codes: one 32-bit code per format.
// 523, 524, 525 and 529 are the 525-line SD formats (720 x 486), 624, 625
// and 626 the 625-line ones (720 x 576); 150, 159, 160 and 223 to 230 are
// 1080-line HD (1920 x 1080, 1125 total lines) and 323 to 360 720-line HD
// (1280 x 720, 750 total lines). The board back-ends and their renderers
// ask these questions of the codes their boards report.

#include <cstdint>

namespace orvia {

// True for 523, 524, 525, 529, 624, 625 and 626.
bool IsSDFormatCode(int32_t code);
// True for the 1080-line set: 150, 159, 160, 223, 224, 225, 229, 230.
bool Is1080Format(int32_t code);
// True for the 720-line set: 323, 324, 325, 329, 330, 350, 359, 360.
bool Is720Format(int32_t code);
// True for a code of either HD set.
bool IsHDFormatCode(int32_t code);
// Frames per second (the NTSC rates exactly n * 1000 / 1001); 0.0 for a
// code that is none of the above.
double FormatCodeFrameRate(int32_t code);
// Active pixels a line: 720 SD, 1280 for 720 lines, 1920 for 1080; 0 for
// any other code.
int32_t FormatCodeLineWidth(int32_t code);

} // namespace orvia
