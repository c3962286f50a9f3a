#pragma once

// EdgeTable: the edge adjacency of a triangle mesh and one plane per
// triangle, for the shadow-volume and outline effects.
//
// Vertices at the same position are welded into one (meshes repeat a
// position for each normal it has), so that the two triangles on either side
// of an edge find each other. Each edge keeps its two vertices in the winding
// of its first triangle and up to two triangles; an edge with more than two
// triangles becomes several edges.

#include "render/VboGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class EdgeTable
{
public:
    using Triangle = std::array<uint32_t, 3>;

    // Builds the table from the vertices and the triangles (indices into
    // them); with `weld`, equal positions are one vertex. Triangles with an
    // index out of range or two equal (welded) corners are left out.
    void Build(const std::vector<VboVertex>& vertices, const std::vector<Triangle>& triangles, bool weld);
    // One plane (a, b, c, d with a unit normal, ax + by + cz + d = 0) per
    // triangle of the table.
    void ComputeFacePlanes();
    void Clear();

    bool HasEdges() const { return !m_edges.empty(); }
    bool HasPlanes() const { return !m_planes.empty() && m_planes.size() == m_triangles.size(); }
    size_t TriangleCount() const { return m_triangles.size(); }
    size_t EdgeCount() const { return m_edges.size(); }

    // The silhouette seen from the light (x, y, z, w; w 0 for a direction):
    // one quad for every edge between a triangle that faces the light and
    // one that does not (or none), four vertices a quad: the edge's two
    // vertices (w 1) in the order that makes the quad face outwards, then the
    // same two moved away from the light to infinity (w 0).
    void Silhouette(const float light[4], VboEdges* out) const;
    // The edges whose triangles meet at more than `thresholdDegrees` (and the
    // open edges, with one triangle): two vertices (w 1) a line.
    void FeatureEdges(float thresholdDegrees, VboEdges* out) const;

private:
    struct Edge
    {
        uint32_t v0 = 0;
        uint32_t v1 = 0;
        int32_t face0 = -1;
        int32_t face1 = -1;
    };

    bool Faces(int32_t face, const float light[4]) const;
    void PushPoint(uint32_t vertex, VboEdges* out) const;
    void PushExtruded(uint32_t vertex, const float light[4], VboEdges* out) const;

    std::vector<std::array<float, 3>> m_points;  // welded positions
    std::vector<Triangle> m_triangles;           // into m_points
    std::vector<Edge> m_edges;
    std::vector<std::array<float, 4>> m_planes;
};

} // namespace orvia
