#pragma once

// Primitive type ids and render-pass masks.
//
// Every primitive carries a type id, stored in message files and used by the
// factory to choose the class, and a render-pass mask, the category the
// scene's render passes select primitives by:
//
//   1 animated 2D elements          2 ordinary visual objects, plug-in objects
//   4 cameras                       8 lights
//   16 text windows, clocks/timers, spline windows
//   32 timeline-control objects without a picture (loop, pause, ITV event,
//      SD mix, playback events, data objects)
//   64 clips                        51 (1 + 2 + 16 + 32) 3D templates and
//                                      auto-spacing groups
//
// The table below gives each id its display name and the mask its class sets
// (ids without a class keep the base mask 2).

#include <cstdint>

namespace orvia::ptype {

enum : int32_t {
    Group = 0,
    Character3D = 1,
    WavefrontObject = 2,
    StudioObject = 3,
    Image2D = 4,
    OrthographicCamera = 5,
    PerspectiveCamera = 6,
    GlobalLight = 7,
    DirectionalLight = 8,
    PositionalLight = 9,
    SpotLight = 10,
    TextWindow = 11,
    Loop = 12,
    Pause = 13,
    Clip = 14,
    VideoRegion = 15,
    ClockTimer = 16,
    AnimatedElement = 17,
    SDMix = 18,
    Flipbook = 19,
    ITVEvent = 20,
    MultiFXPage = 21,
    SplineWindow = 22,
    SqueezebackRegion = 23,
    Template3D = 24,
    CustomObject = 25,
    PluginSpecificObject = 26,
    Media = 27,
    Events = 28,
    CameraTarget = 29,
    PluginExObject = 30,
    PluginObject = 32,
    ColladaObject = 35,
    ColladaCamera = 36,
    ColladaDirectionalLight = 37,
    ColladaSpotLight = 38,
    AutoSpacingGroup = 39,
    DataObject = 41,
    PictureObject = 42,
};

// Highest id of the table.
inline constexpr int32_t kLastTypeId = 42;

// Render-pass masks.
enum : int32_t {
    kMaskAnimatedElement = 1,
    kMaskVisual = 2,
    kMaskCamera = 4,
    kMaskLight = 8,
    kMaskTextWindow = 16,
    kMaskTimelineControl = 32,
    kMaskClip = 64,
    kMaskTemplate = 51,
};

// The display name of a type id ("Group", "3D Character", ...); "" for ids
// without a name and for ids outside the table.
const char* TypeName(int32_t typeId);
// The render-pass mask the class of a type id sets; 2 for ids without a
// class and outside the table.
int32_t RenderPassMask(int32_t typeId);

// Classifications the base class answers from the type id.
bool IsMeshObject(int32_t typeId);       // 2, 3, 32, 35, 42
bool Is3DText(int32_t typeId);           // 1, 24
bool IsMeshOrCharacter(int32_t typeId);  // 1, 2, 3, 42 (the scene's mesh count)

} // namespace orvia::ptype
