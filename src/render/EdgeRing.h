#pragma once

// EdgeRingData: the ring of geometry around a flat glyph's outline that the
// hard edge of the 3D edge-and-border effect draws. The glyph's buffer builds
// the ring's shape (C3DTextVBO::BuildEdgeRing: the inner points on the
// outline, one outward direction a pair, the strips and the face vertices);
// the character then places the outer points at its edge width and fills the
// bounds and the texture coordinates.

#include <cstdint>
#include <vector>

namespace orvia {

struct EdgeRingStrip
{
    int32_t firstVertex = 0;  // in ring vertices (two a pair)
    int32_t vertexCount = 0;  // drawn as one triangle strip
};

struct EdgeRingData
{
    // One (x, y) direction a pair: where the outer point lies from the inner
    // one for an edge width of 1 (longer than 1 at a mitred corner).
    std::vector<float> directions;
    // (x, y, z) a vertex, as inner/outer pairs; the builder sets the outer
    // point on the inner one.
    std::vector<float> vertices;
    std::vector<float> ringTexCoords;   // (s, t) a ring vertex; filled by the character
    // (x, y, z) a vertex of the glyph's Face triangles, three a triangle.
    std::vector<float> faceVertices;
    std::vector<float> faceTexCoords;   // (s, t) a face vertex; filled by the character
    std::vector<EdgeRingStrip> strips;  // one a contour
    int32_t ringVertexCount = 0;        // vertices.size() / 3
    float minimum[2] = {0.0f, 0.0f};    // bounds; filled by the character
    float maximum[2] = {0.0f, 0.0f};

    void Clear() { *this = EdgeRingData{}; }
    int32_t PairCount() const { return ringVertexCount / 2; }
};

} // namespace orvia
