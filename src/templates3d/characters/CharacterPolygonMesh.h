#pragma once

// CharacterPolygonMesh: the polygon lists that a 3D character stores with
// its record (field 7): closed polygons of points, kept for the environment-
// mapped draw. The glyph extrusion engine makes the character's triangle
// mesh and no polygons; the lists of a loaded record are kept and stored
// again as they came.
//
// Record: uint32 polygon count, then per polygon a uint32 point count and
// the points as three floats each. Counts beyond kMaxPolygons or
// kMaxPolygonPoints, and points that are not finite, are refused with
// CArchiveException badSchema; the mesh is left as it was.

#include <array>
#include <cstdint>
#include <vector>

class CArchive;

namespace orvia {

class CharacterPolygonMesh
{
public:
    static constexpr uint32_t kMaxPolygons = 1u << 16;
    static constexpr uint32_t kMaxPolygonPoints = 1u << 16;

    using Polygon = std::vector<std::array<float, 3>>;

    int32_t Count() const { return static_cast<int32_t>(m_polygons.size()); }
    const std::vector<Polygon>& Polygons() const { return m_polygons; }
    void Clear() { m_polygons.clear(); }
    void Serialize(CArchive& ar);

private:
    std::vector<Polygon> m_polygons;
};

} // namespace orvia
