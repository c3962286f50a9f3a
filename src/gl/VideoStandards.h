#pragma once

// The built-in video standards, the user-defined canvas resolution and the
// video standard numbers of the frame buffers.
//
// Built-in rows (aspect numerator/denominator, every origin 0, 0):
//    0 NTSC601      720 x 486   9/10      29.97   "   D1 525"
//    1 PAL601       720 x 576   1067/1000 25      "   D1 625"
//    2 NTSC_16x9    720 x 486   12/10     29.97   "   16:9 525"
//    3 PAL_16x9     720 x 576   1422/1000 25      "   16:9 625"
//    4              720 x 576   14/10     25
//    5             1920 x 1080  1/1       30      "   1080i / 60"
//    6 HD1080I_60M 1920 x 1080  1/1       29.97   "   1080i / 59.94"
//    7 HD1080I_50  1920 x 1080  1/1       25      "   1080i / 50"
//    8 - 13        1280 x 720 at 60, 59.94 (HD720P_60M), 50, 30, 25, 24  "   720p / <rate>"
//   14 - 19        1920 x 1080 at 60, 59.94, 50, 30, 25, 24 (HD1080_24PSF) "   1080p / <rate>"
//   20             2048 x 1556  1/1       24
//   21             3840 x 2160  1/1       24
//   22 CS_USER      the last user-defined canvas resolution (starts as 640 x 486, 29.97)
//   23 WEBTVMSTV    640 x 480   1/1       29.97
// A record does not say interlaced or progressive: rows 5 and 17, and rows 7
// and 18, hold the same values.

#include "gl/CS.h"

#include <optional>

inline constexpr int kBuiltInStandardCount = 24;
inline constexpr int kUserStandardRow = 22;

// The rows CS::ForSize searches, in order; the position is the standard number.
inline constexpr int kForSizeRows[] = {0, 1, 6, 9, 20, 21};
// The rows that count as widescreen: the 16:9 SD rows, the fifteen HD rows
// and 3840 x 2160.
inline constexpr int kWidescreenRows[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};

extern const CS NTSC601;
extern const CS PAL601;
extern const CS NTSC_16x9;
extern const CS PAL_16x9;
extern const CS HD1080I_60M;
extern const CS HD1080I_50;
extern const CS HD720P_60M;
// "HD1080 24P/SF".
extern const CS HD1080_24PSF;
extern const CS WEBTVMSTV;

// Row `row` of the table (row 22 as it stands now); nothing outside 0 to 23.
std::optional<CS> BuiltInStandard(int row);
// The name the program knows the row by ("NTSC601"), or null for a row
// without one.
const char* BuiltInStandardName(int row);
// The text the canvas-resolution list shows for the row, or null.
const char* BuiltInStandardLabel(int row);

// The last user-defined canvas resolution (row 22); safe from any thread.
CS CS_USER();
// Stores the width, height and frame rate that the user confirmed in the
// canvas-resolution dialog, with aspect 1/1 and origin 0, 0.
void SetCS_USER(int width, int height, float frameRate);

// Video standard numbers (the low 4 bits of a frame buffer's standard word):
// 0 and 7 are 720 x 486, 1 and 8 are 720 x 576, 2 is 1920 x 1080, 3 is
// 1280 x 720, 4 is 2048 x 1556, 5 is 3840 x 2160, 6 is the user resolution.
constexpr bool IsHDStandardNumber(int number) { return number >= 2 && number <= 5; }
constexpr bool IsSDStandardNumber(int number)
{
    return number == 0 || number == 1 || number == 7 || number == 8;
}
// The raster of a standard number; for 6 the given user standard's (CS_USER
// when none is given). False, with the outputs untouched, for numbers outside
// 0 to 8.
bool GetStandardNumberSize(int number, int& width, int& height, const CS* user = nullptr);
