#pragma once

// TemplateDrawRecord: one draw call of a 3D template's batched vertex
// buffer (ThreeDTemplateVBO): a run of consecutive triangles (stream A) and
// outline lines (stream B) that share one surface's material and texture
// settings and one alpha factor, with the render unit whose position moves
// them (null for a buffer built from the template's nodes).

#include <array>
#include <cstdint>

class CCharacterPrimitive;
class ThreeDRenderUnit;

namespace orvia {
class ICharacterMovie;
struct SurfaceLayer;
}

struct TemplateDrawRecord
{
    // The seven texture floats of one channel, in this order.
    enum Channel : int32_t {
        kTexOffsetX = 0,
        kTexOffsetY = 1,
        kTexCenterX = 2,
        kTexCenterY = 3,
        kTexRotate = 4,
        kTexScaleX = 5,
        kTexScaleY = 6,
    };
    static constexpr int32_t kChannelFloats = 7;
    static constexpr int32_t kChannels = 4;
    using Channels = std::array<std::array<float, kChannelFloats>, kChannels>;

    int32_t firstA = 0;   // first vertex of stream A
    int32_t countA = 0;   // vertices of stream A: 3 a triangle
    int32_t firstB = 0;   // first vertex of stream B
    int32_t countB = 0;   // vertices of stream B: 2 a line
    orvia::SurfaceLayer* surface = nullptr;     // the surface's own layer record (not owned)
    orvia::ICharacterMovie* movie = nullptr;    // the character's movie (not owned)
    ThreeDRenderUnit* unit = nullptr;           // not owned
    CCharacterPrimitive* character = nullptr;   // the first character drawn by the record (not owned)
    float alpha = 1.0f;
    Channels channels{};
    int32_t surfaceIndex = 0;
};
