#pragma once

// The geometry records the vertex buffers (CVBO and its family) are made of.

#include "platform/dispatch/HResult.h"

#include <cstdint>
#include <vector>

namespace orvia {

// Results of the vertex-buffer operations that answer in COM style.
inline constexpr int32_t kVboOk = 0;

// One interleaved vertex: position, normal, texture coordinates and colour
// (36 bytes, the stride of the vertex buffer).
struct VboVertex
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};
    uint8_t colour[4] = {255, 255, 255, 255};
};
static_assert(sizeof(VboVertex) == 36, "the vertex buffer's stride");

// One index group: the indices of one surface (or text run, or material
// group) drawn with one primitive mode and one texture.
struct VboGroup
{
    uint32_t mode = 4;               // GL_TRIANGLES; GL_TRIANGLE_STRIP (5) once stripped
    std::vector<uint32_t> indices;
    int32_t surface = 0;             // surface (material) index
    uint32_t texture = 0;            // GL texture name; 0: untextured
    float opacity = 1.0f;            // below 1: drawn after the opaque groups, blended
    uint32_t firstIndex = 0;         // where the group starts in the index buffer
    int32_t triangleCount = 0;       // triangles the group draws
};

// An axis-aligned box.
struct Box3f
{
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
    bool valid = false;

    void Add(const float point[3]);
};

// A rectangle in the plane (left < right, bottom < top when not empty).
struct Rect2f
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    bool IsEmpty() const { return Width() <= 0.0f && Height() <= 0.0f; }
    // Whether the two overlap in an area or touch along a side.
    bool Intersects(const Rect2f& other) const;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
    Rect2f Translated(float dx, float dy) const { return {left + dx, bottom + dy, right + dx, top + dy}; }
    // The smallest rectangle holding both (an empty one adds nothing).
    Rect2f United(const Rect2f& other) const;
};

// The edges a vertex buffer hands to the shadow and outline effects: four
// floats a vertex (x, y, z, w), and how many quads or lines they make.
struct VboEdges
{
    std::vector<float> vertices;
    int32_t count = 0;
};

} // namespace orvia
