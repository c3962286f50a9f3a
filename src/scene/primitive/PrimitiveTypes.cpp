#include "scene/primitive/PrimitiveTypes.h"

#include <array>
#include <cstddef>

namespace orvia::ptype {

namespace {

struct TypeEntry
{
    const char* name;
    int32_t mask;
};

// Indexed by type id.
constexpr std::array<TypeEntry, kLastTypeId + 1> kTypes = {{
    {"Group", kMaskVisual},                  // 0
    {"3D Character", kMaskVisual},           // 1
    {"3D Object", kMaskVisual},              // 2
    {"3D Object", kMaskVisual},              // 3
    {"2D Image", kMaskVisual},               // 4
    {"Camera", kMaskCamera},                 // 5
    {"Camera", kMaskCamera},                 // 6
    {"Light", kMaskLight},                   // 7
    {"Light", kMaskLight},                   // 8
    {"Light", kMaskLight},                   // 9
    {"Light", kMaskLight},                   // 10
    {"Text Window", kMaskTextWindow},        // 11
    {"Loop Object", kMaskTimelineControl},   // 12
    {"Pause Object", kMaskTimelineControl},  // 13
    {"Clip", kMaskClip},                     // 14
    {"Video Region", kMaskVisual},           // 15: no class
    {"Clock/Timer", kMaskTextWindow},        // 16
    {"Animated Element", kMaskAnimatedElement}, // 17
    {"SD Mix", kMaskTimelineControl},        // 18
    {"Flipbook", kMaskVisual},               // 19
    {"ITV Event", kMaskTimelineControl},     // 20
    {"MultiFX Page", kMaskVisual},           // 21: no class
    {"Spline Window", kMaskTextWindow},      // 22
    {"Squeezeback Region", kMaskVisual},     // 23: no class
    {"3D Template", kMaskTemplate},          // 24
    {"Custom Object", kMaskVisual},          // 25: no class
    {"Plugin-specific Object", kMaskVisual}, // 26
    {"Media", kMaskVisual},                  // 27
    {"", kMaskTimelineControl},              // 28 playback events
    {"", kMaskVisual},                       // 29 camera target
    {"", kMaskVisual},                       // 30 plug-in object (stored as 32)
    {"", kMaskVisual},                       // 31: no class
    {"Plugin Object", kMaskVisual},          // 32
    {"", kMaskVisual},                       // 33: no class
    {"", kMaskVisual},                       // 34: no class
    {"3D Object", kMaskVisual},              // 35
    {"", kMaskCamera},                       // 36
    {"", kMaskLight},                        // 37
    {"", kMaskLight},                        // 38
    {"Auto Spacing Group", kMaskTemplate},   // 39
    {"", kMaskVisual},                       // 40: no class
    {"", kMaskTimelineControl},              // 41 data object
    {"3D Object", kMaskVisual},              // 42
}};

bool InTable(int32_t typeId)
{
    return typeId >= 0 && typeId <= kLastTypeId;
}

} // namespace

const char* TypeName(int32_t typeId)
{
    return InTable(typeId) ? kTypes[static_cast<std::size_t>(typeId)].name : "";
}

int32_t RenderPassMask(int32_t typeId)
{
    return InTable(typeId) ? kTypes[static_cast<std::size_t>(typeId)].mask : kMaskVisual;
}

bool IsMeshObject(int32_t typeId)
{
    return typeId == WavefrontObject || typeId == StudioObject || typeId == PluginObject || typeId == ColladaObject
        || typeId == PictureObject;
}

bool Is3DText(int32_t typeId)
{
    return typeId == Character3D || typeId == Template3D;
}

bool IsMeshOrCharacter(int32_t typeId)
{
    return typeId == Character3D || typeId == WavefrontObject || typeId == StudioObject || typeId == PictureObject;
}

} // namespace orvia::ptype
