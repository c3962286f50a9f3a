#pragma once

// SortPolygon: one convex polygon of a depth-sort tree with its plane, and
// the plane tests the tree is built with: a point lies in front of a plane
// when n.p + d >= 0.00001, behind it when n.p + d <= -0.00001, on it
// otherwise; planes are equal when every component of their normals and
// their distances differ by less than 0.0001.

#include <array>
#include <cstdint>
#include <vector>

namespace orvia {

using SortVec3 = std::array<float, 3>;

struct SortPolygon
{
    static constexpr int32_t kDefaultFlag = 1;
    static constexpr int32_t kNoMaterial = -1;

    SortVec3 normal{0.0f, 0.0f, 0.0f};  // unit normal of the plane
    float distance = 0.0f;              // d of n.p + d = 0
    std::vector<SortVec3> vertices;     // corners in drawing order
    std::vector<SortVec3> normals;      // one per vertex
    std::vector<SortVec3> texCoords;    // (u, v, 1) per vertex, or none
    std::vector<SortVec3> colours;      // per-vertex colours, normally none
    int32_t flag = kDefaultFlag;        // kept and stored, not interpreted
    int32_t material = kNoMaterial;

    // The plane through the first three vertices; false (plane left as it
    // is) when there are fewer or they span no area.
    bool TakePlaneFromVertices();
};

enum class PlaneSide : int32_t
{
    Front = 1,
    Back = 2,
    Spanning = 3,  // split into a front and a back part
    Coplanar = 4,
    On = 0,        // a point on the plane
};

PlaneSide ClassifyPoint(const SortPolygon& plane, const SortVec3& point);
bool PlanesEqual(const SortPolygon& a, const SortPolygon& b);
// Coplanar when the planes are equal or every vertex lies on `plane`; else
// the side of the first vertex off it.
PlaneSide ClassifyPolygon(const SortPolygon& polygon, const SortPolygon& plane);

// Splits `polygon` by `plane`: Front, Back or Coplanar leave the parts
// empty; Spanning fills both (each with the polygon's plane and material).
// A part whose area is below 0.00001 is dropped and the polygon counts as
// lying wholly on the other side.
PlaneSide SplitPolygon(const SortPolygon& polygon, const SortPolygon& plane, SortPolygon* front, SortPolygon* back);

} // namespace orvia
