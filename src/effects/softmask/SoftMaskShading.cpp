#include "effects/softmask/SoftMaskShading.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace orvia::effects::softmask {

namespace {

const char* const kDefines[kProgramCount] = {
    "#define _DEPTH_",
    "",
    "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_",
    "#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_",
    "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_",
    "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _DEPTH_",
    "#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_\r\n#define _DEPTH_",
    "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_\r\n#define _DEPTH_",
};

int ModeOffset(int32_t colourMode)
{
    if ((colourMode & 3) > 2) {
        return 2;
    }
    return (colourMode & 2) != 0 ? 1 : 0;
}

} // namespace

Vec2 MaskDirection(float degrees)
{
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

Vec2 MaskPoint(float centreX, float centreY, float degrees, float progress)
{
    const Vec2 dir = MaskDirection(degrees);
    return {centreX + dir.x * progress * 0.01f, centreY + dir.y * progress * 0.01f};
}

const char* ProgramDefines(int index)
{
    return index >= 0 && index < kProgramCount ? kDefines[index] : "";
}

std::array<char, 160> ProgramName(int index)
{
    std::array<char, 160> name{};
    if (index == kProgramDepth) {
        std::snprintf(name.data(), name.size(), "SoftMask");
    } else if (index == kProgramNoDepth) {
        std::snprintf(name.data(), name.size(), "SoftMaskNoDepth");
    } else if (index < kProgramDepthAverage) {
        std::snprintf(name.data(), name.size(), "SoftMaskNoDepthAvgColor:%s", ProgramDefines(index));
    } else {
        std::snprintf(name.data(), name.size(), "SoftMaskAvgColor:%s", ProgramDefines(index));
    }
    return name;
}

int ChooseProgram(uint32_t options, int32_t colourMode)
{
    const bool depth = (options & kOptionCompositeDepth) != 0;
    if ((options & kOptionAverageColour) == 0) {
        return depth ? kProgramDepth : kProgramNoDepth;
    }
    return (depth ? kProgramDepthAverage : kProgramNoDepthAverage) + ModeOffset(colourMode);
}

} // namespace orvia::effects::softmask
