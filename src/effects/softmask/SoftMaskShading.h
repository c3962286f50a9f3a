#pragma once

// What the soft mask's composite is made of: the mask point and direction
// of the wipe line, and the eight programs of its fragment shader with the
// define text each is built with.

#include <array>
#include <cstdint>

namespace orvia::effects::softmask {

// Options (the record's option word).
inline constexpr uint32_t kOptionForceOptimalDepth = 2;
inline constexpr uint32_t kOptionLayered = 4;
inline constexpr uint32_t kOptionCompositeDepth = 8;
inline constexpr uint32_t kOptionAverageColour = 16;
inline constexpr uint32_t kDefaultOptions = kOptionForceOptimalDepth;

// Colour modes of the average scene colour.
inline constexpr int32_t kColourCardinal = 1;
inline constexpr int32_t kColourOrdinal = 2;
inline constexpr int32_t kColourCompass = 3;

// The number of shared programs and the index of each.
inline constexpr int kProgramCount = 8;
enum ProgramIndex : int
{
    kProgramDepth = 0,            // "SoftMask"
    kProgramNoDepth = 1,          // "SoftMaskNoDepth"
    kProgramNoDepthAverage = 2,   // + colour mode - 1: "SoftMaskNoDepthAvgColor:%s"
    kProgramDepthAverage = 5,     // + colour mode - 1: "SoftMaskAvgColor:%s"
};

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};

// The wipe line: direction (cos d, sin d) of the direction in degrees, and
// the point centre + direction x progress x 0.01.
Vec2 MaskDirection(float degrees);
Vec2 MaskPoint(float centreX, float centreY, float degrees, float progress);

// The defines of a program ("" for the two plain ones; the average-colour
// variants by colour mode, with "\r\n#define _DEPTH_" for the depth ones).
const char* ProgramDefines(int index);
// The program's name ("SoftMaskAvgColor:" and the define text for the
// average-colour variants).
std::array<char, 160> ProgramName(int index);
// The program for the options and colour mode: with Composite Scene Depth
// "SoftMask" or the depth average variant, else the plain ones; mode 3 when
// (mode & 3) > 2, mode 2 when bit 1 is set, else mode 1.
int ChooseProgram(uint32_t options, int32_t colourMode);

} // namespace orvia::effects::softmask
