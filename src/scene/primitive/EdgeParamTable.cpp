#include "scene/primitive/EdgeParamTable.h"

#include <array>

namespace orvia::edgeparam {

namespace {

struct ParamRow
{
    const char* name;
    double defaultValue;
};

constexpr std::array<ParamRow, kCount> kParams = {{
    {"ThreeDEdgeAttribute_Color1R", 0.0}, {"ThreeDEdgeAttribute_Color1G", 0.0},
    {"ThreeDEdgeAttribute_Color1B", 0.0}, {"ThreeDEdgeAttribute_Color1A", 1.0},
    {"ThreeDEdgeAttribute_Color2R", 0.0}, {"ThreeDEdgeAttribute_Color2G", 0.0},
    {"ThreeDEdgeAttribute_Color2B", 0.0}, {"ThreeDEdgeAttribute_Color2A", 1.0},
    {"ThreeDEdgeAttribute_Color3R", 0.0}, {"ThreeDEdgeAttribute_Color3G", 0.0},
    {"ThreeDEdgeAttribute_Color3B", 0.0}, {"ThreeDEdgeAttribute_Color3A", 1.0},
    {"ThreeDEdgeAttribute_Color4R", 0.0}, {"ThreeDEdgeAttribute_Color4G", 0.0},
    {"ThreeDEdgeAttribute_Color4B", 0.0}, {"ThreeDEdgeAttribute_Color4A", 1.0},
    {"ThreeDEdgeAttribute_StdDev", 5.0},  {"ThreeDEdgeAttribute_Strength", 1.0},
    {"ThreeDEdgeAttribute_OffsetX", 0.0}, {"ThreeDEdgeAttribute_OffsetY", 0.0},
    {"ThreeDEdgeAttribute_OffsetZ", 0.0}, {"ThreeDEdgeAttribute_ScaleX", 1.0},
    {"ThreeDEdgeAttribute_ScaleY", 1.0},  {"ThreeDEdgeAttribute_ScaleZ", 1.0},
    {"ThreeDEdgeAttribute_Enabled", 1.0},
}};

bool InRange(int32_t index)
{
    return index >= 0 && index < kCount;
}

} // namespace

QString GetEdgeParamName(int32_t index)
{
    return InRange(index) ? QString::fromLatin1(kParams[static_cast<size_t>(index)].name) : QString();
}

double GetEdgeParamDefault(int32_t index)
{
    return InRange(index) ? kParams[static_cast<size_t>(index)].defaultValue : 0.0;
}

} // namespace orvia::edgeparam
