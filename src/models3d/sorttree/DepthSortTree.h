#pragma once

// DepthSortTree: a binary space partition of a model's polygons, walked
// from an eye point so that the polygons come nearest first, for drawing
// translucent models without the depth test and without sorting per frame.
//
// Each node carries a splitting plane, the polygons lying in it (either
// orientation) and the subtrees in front of and behind it. The two face
// lists (+Z and -Z) are filled only by stored trees of the 3D characters.
// Every walk over the nodes (building, drawing, counting, storing, loading,
// freeing) runs with a stack of its own, never by recursion, so a stored
// tree of any depth cannot exhaust the thread's stack.

#include "models3d/sorttree/SortPolygon.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;

namespace orvia {

struct MeshModel;

struct SortNode
{
    SortPolygon plane;  // the splitting plane (no elements)
    std::vector<SortPolygon> polygons;
    std::unique_ptr<SortNode> front;
    std::unique_ptr<SortNode> back;

    SortNode() = default;
    SortNode(const SortNode&) = delete;
    SortNode& operator=(const SortNode&) = delete;
    // Takes the subtrees apart one node at a time.
    ~SortNode();
};

struct SortFaceList
{
    SortPolygon plane;
    std::vector<SortPolygon> polygons;
};

class DepthSortTree
{
public:
    static constexpr int32_t kStoredVersion = 1;

    // One polygon per triangle of the model's groups, from the head of the
    // group list, each with its group's material. Triangles without area
    // (also those validation neutralised) give none: they draw nothing and
    // have no plane to sort by.
    static std::vector<SortPolygon> ModelToPolygons(const MeshModel& model);

    // Inserts the polygons in an order shuffled by a generator seeded with
    // `seed` (each build its own generator); the root takes the plane of the
    // first. Returns the polygons in the tree; none given leaves the tree as
    // it is and answers 0.
    uint32_t Build(const std::vector<SortPolygon>& polygons, uint32_t seed);

    // Calls `draw` for every polygon, nearest the eye (in model space) first.
    void VisitInDrawingOrder(const SortVec3& eye, const std::function<void(const SortPolygon&)>& draw) const;

    uint32_t CountPolygons() const;
    // Empties the tree; the record stays usable.
    void Free();
    bool IsBuilt() const;

    // The stored form. Writing into a loading archive or reading from a
    // storing one, and every bad record (a negative count, a list marker
    // other than 0 or 1, a stream that ends early), throw CArchiveException;
    // a failed read leaves the tree empty.
    void Write(CArchive& ar) const;
    void Read(CArchive& ar);

    SortNode& Root() { return m_root; }
    const SortNode& Root() const { return m_root; }
    SortFaceList& PlusZ() { return m_plusZ; }
    SortFaceList& MinusZ() { return m_minusZ; }

private:
    void Insert(const SortPolygon& polygon);
    void ReadBody(CArchive& ar);

    SortFaceList m_plusZ;
    SortFaceList m_minusZ;
    SortNode m_root;
};

// The inverse of an affine 4 x 4 column-major matrix; false (the output
// left as it is) when its 3 x 3 part is singular.
bool InvertAffineMatrix(const float matrix[16], float inverse[16]);
// matrix x (x, y, z, w), the first three components.
SortVec3 TransformPoint(const float matrix[16], const float point[4]);

} // namespace orvia
