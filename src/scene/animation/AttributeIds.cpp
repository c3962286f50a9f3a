#include "scene/animation/AttributeIds.h"

#include <array>
#include <cstdio>

namespace orvia::attr {

namespace {

constexpr std::array<const char*, kSharedCount> kSharedNames = {
    "XPosition",          "YPosition",           "ZPosition",           "XRotation",
    "YRotation",          "ZRotation",           "XScale",              "YScale",
    "ZScale",             "XCenter",             "YCenter",             "ZCenter",
    "RGBADiffuse",        "Focus",               "Shine",               "LoopEnabled",
    "Transparency",       "EffectPct",           "Unused",              "LoopFrames",
    "LoopIterations",     "PauseEnabled",        "PauseType",           "PauseTimeout",
    "ITVEventType",       "AoE",                 "Tex1XPos",            "Tex2XPos",
    "Tex3XPos",           "Tex4XPos",            "Tex1YPos",            "Tex2YPos",
    "Tex3YPos",           "Tex4YPos",            "TexRot",              "Tex2Rot",
    "Tex3Rot",            "Tex4Rot",             "TexXScale",           "TexX2Scale",
    "TexX3Scale",         "TexX4Scale",          "TexYScale",           "TexY2Scale",
    "TexY3Scale",         "TexY4Scale",          "PlaybackEvent",       "LODBias",
    "QuaternionRotation", "QuaternionRotationX", "QuaternionRotationY", "QuaternionRotationZ",
    "QuaternionRotationW", "QuaternionSpins",
};

// Name formats of the per-surface kinds: channel first, then surface.
constexpr std::array<const char*, kSurfaceKindCount> kSurfaceFormats = {
    "TexScaleX - Tex%d Surface %d",  "TexScaleY - Tex%d Surface %d",
    "TexOffsetX - Tex%d Surface %d", "TexOffsetY - Tex%d Surface %d",
    "TexRotate - Tex%d Surface %d",  "TexTransparency - Tex%d Surface %d",
    "TexCenterX - Tex%d Surface %d", "TexCenterY - Tex%d Surface %d",
};

} // namespace

const char* SharedName(int32_t id)
{
    return IsShared(id) ? kSharedNames[static_cast<std::size_t>(id)] : nullptr;
}

std::string UnnamedName(int32_t id)
{
    char text[48];
    std::snprintf(text, sizeof text, "Unnamed Attribute: %d", id);
    return text;
}

bool IsShared(int32_t id)
{
    return id >= 0 && id < kSharedCount;
}

bool IsPrimitiveSpecific(int32_t id)
{
    return id >= kFirstPrimitiveId && id <= kLastPrimitiveId;
}

bool IsSurfaceTexture(int32_t id)
{
    return id >= kFirstSurfaceTextureId && id <= kLastSurfaceTextureId;
}

bool HasUnitNeutralValue(int32_t id)
{
    return (id >= XScale && id <= ZScale) || (id >= TexXScale && id <= TexY4Scale)
        || id == QuaternionRotationW;
}

double NeutralValue(int32_t id)
{
    return HasUnitNeutralValue(id) ? 1.0 : 0.0;
}

int32_t MakeSurfaceTextureId(int32_t surface, int32_t channel)
{
    return (channel + surface * 10 + 201) * 10;
}

SurfaceTextureParts DecodeSurfaceTextureId(int32_t id)
{
    SurfaceTextureParts parts;
    if (!IsSurfaceTexture(id)) {
        return parts;
    }
    const int32_t r = id - kFirstSurfaceTextureId;
    const int32_t t = r % 100 - 10;
    parts.surface = r / 100;
    parts.channel = t / 10;   // truncates toward zero: t = -10 gives channel -1
    parts.kind = t - 10 * parts.channel;
    parts.valid = parts.kind >= 0 && parts.kind < kSurfaceKindCount;
    return parts;
}

std::string SurfaceTextureName(int32_t id)
{
    const SurfaceTextureParts parts = DecodeSurfaceTextureId(id);
    if (!parts.valid) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, kSurfaceFormats[static_cast<std::size_t>(parts.kind)],
                  parts.channel, parts.surface);
    return text;
}

double SurfaceTextureDefault(int32_t id)
{
    const SurfaceTextureParts parts = DecodeSurfaceTextureId(id);
    return parts.valid && parts.kind <= 1 ? 1.0 : 0.0;
}

} // namespace orvia::attr
