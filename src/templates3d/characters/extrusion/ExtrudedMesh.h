#pragma once

// ExtrudedMesh: the mesh the glyph extruder makes: positions and normals in
// em units (x right, y up, z towards the viewer; the front face at z = 0, the
// back face at z = -depth), and triangles that index both, each tagged with
// its surface (0 Face, 1 Bevels, 2 Sides). Positions are shared by every
// triangle that meets there, so a solid glyph's edges can be counted.

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::extrusion {

struct ExtrudedTriangle
{
    std::array<uint32_t, 3> position{};
    std::array<uint32_t, 3> normal{};
    int32_t surface = 0;
};

struct ExtrudedMesh
{
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<ExtrudedTriangle> triangles;

    bool Empty() const { return triangles.empty(); }
    // Whether every edge (a pair of positions) belongs to exactly two
    // triangles: the mesh bounds a solid with no gaps.
    bool IsClosed() const;
};

} // namespace orvia::extrusion
