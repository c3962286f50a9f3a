#pragma once

// Attribute ids: every value a node can animate is a numbered channel of
// doubles. The numbering is fixed for the whole program:
//
//   0 .. 53         the shared named attributes below (every primitive)
//   54 .. 999       unused ("Unnamed Attribute: %d")
//   1000 .. 1999    primitive-specific attributes, named by the primitive
//   2000 .. 19999   per-surface texture attributes:
//                   id = (channel + surface * 10 + 201) * 10 + kind
//   20000 and up    attributes of attached object effects
//
// Units: rotations in degrees, scales as factors (1.0 = unchanged),
// Transparency and EffectPct in percent, RGBADiffuse a colour packed into an
// integer held in the double (16777215.0 = white), 49..52 the x, y, z, w of a
// rotation quaternion, 53 whole extra turns.

#include <cstdint>
#include <string>

namespace orvia::attr {

enum : int32_t {
    XPosition = 0,
    YPosition = 1,
    ZPosition = 2,
    XRotation = 3,
    YRotation = 4,
    ZRotation = 5,
    XScale = 6,
    YScale = 7,
    ZScale = 8,
    XCenter = 9,
    YCenter = 10,
    ZCenter = 11,
    RGBADiffuse = 12,
    Focus = 13,
    Shine = 14,
    LoopEnabled = 15,
    Transparency = 16,
    EffectPct = 17,
    Unused = 18,
    LoopFrames = 19,
    LoopIterations = 20,
    PauseEnabled = 21,
    PauseType = 22,
    PauseTimeout = 23,
    ITVEventType = 24,
    AoE = 25,
    Tex1XPos = 26,
    Tex2XPos = 27,
    Tex3XPos = 28,
    Tex4XPos = 29,
    Tex1YPos = 30,
    Tex2YPos = 31,
    Tex3YPos = 32,
    Tex4YPos = 33,
    TexRot = 34,
    Tex2Rot = 35,
    Tex3Rot = 36,
    Tex4Rot = 37,
    TexXScale = 38,
    TexX2Scale = 39,
    TexX3Scale = 40,
    TexX4Scale = 41,
    TexYScale = 42,
    TexY2Scale = 43,
    TexY3Scale = 44,
    TexY4Scale = 45,
    PlaybackEvent = 46,
    LODBias = 47,
    QuaternionRotation = 48,
    QuaternionRotationX = 49,
    QuaternionRotationY = 50,
    QuaternionRotationZ = 51,
    QuaternionRotationW = 52,
    QuaternionSpins = 53,
};

// Number of shared named attributes (0..53); states keep them in a dense table.
inline constexpr int32_t kSharedCount = 54;
inline constexpr int32_t kFirstPrimitiveId = 1000;
inline constexpr int32_t kLastPrimitiveId = 1999;
inline constexpr int32_t kFirstSurfaceTextureId = 2000;
inline constexpr int32_t kLastSurfaceTextureId = 19999;
inline constexpr int32_t kFirstEffectId = 20000;
// Kinds of a per-surface texture attribute (the id's last digit).
inline constexpr int32_t kSurfaceKindCount = 8;
// Texture channels per surface.
inline constexpr int32_t kSurfaceChannelCount = 9;

// The display name of a shared attribute ("XPosition" ... "QuaternionSpins"),
// or null outside 0..53.
const char* SharedName(int32_t id);
// "Unnamed Attribute: %d" with the id.
std::string UnnamedName(int32_t id);

bool IsShared(int32_t id);
bool IsPrimitiveSpecific(int32_t id);
bool IsSurfaceTexture(int32_t id);
// Ids whose neutral value is 1.0: XScale..ZScale (6-8), the texture scales
// (38-45) and QuaternionRotationW (52).
bool HasUnitNeutralValue(int32_t id);
// The value an attribute has when nothing else gives one: 1.0 for the ids
// above, else 0.0.
double NeutralValue(int32_t id);

// Base id of a surface's texture channel: (channel + surface * 10 + 201) * 10.
int32_t MakeSurfaceTextureId(int32_t surface, int32_t channel);

// The parts of an id in 2000..19999. The id names a texture attribute only
// when `valid` (kind 0..7); ids ending in 01..09 give a negative kind, and
// ids ending in 00 decode to channel -1, kind 0 (valid).
struct SurfaceTextureParts
{
    int32_t surface = 0;
    int32_t channel = 0;
    int32_t kind = 0;
    bool valid = false;
};
SurfaceTextureParts DecodeSurfaceTextureId(int32_t id);

// Name and neutral value of a valid per-surface texture attribute:
// "TexScaleX - Tex%d Surface %d" ...; empty / 0.0 for invalid ids.
std::string SurfaceTextureName(int32_t id);
double SurfaceTextureDefault(int32_t id);

} // namespace orvia::attr
