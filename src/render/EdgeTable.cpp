#include "render/EdgeTable.h"

#include <cmath>
#include <map>
#include <utility>

namespace orvia {

namespace {

std::array<float, 3> Sub(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

constexpr float kPi = 3.14159265358979323846f;

} // namespace

void EdgeTable::Clear()
{
    m_points.clear();
    m_triangles.clear();
    m_edges.clear();
    m_planes.clear();
}

void EdgeTable::Build(const std::vector<VboVertex>& vertices, const std::vector<Triangle>& triangles, bool weld)
{
    Clear();
    // Welded ids of the vertices.
    std::vector<uint32_t> id(vertices.size());
    std::map<std::array<float, 3>, uint32_t> byPosition;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const std::array<float, 3> point{vertices[i].position[0], vertices[i].position[1], vertices[i].position[2]};
        if (weld) {
            const auto [it, added] = byPosition.emplace(point, static_cast<uint32_t>(m_points.size()));
            if (added)
                m_points.push_back(point);
            id[i] = it->second;
        } else {
            id[i] = static_cast<uint32_t>(m_points.size());
            m_points.push_back(point);
        }
    }

    // Open edges waiting for their second triangle, by (smaller, larger) vertex.
    std::multimap<std::pair<uint32_t, uint32_t>, size_t> open;
    for (const Triangle& triangle : triangles) {
        if (triangle[0] >= vertices.size() || triangle[1] >= vertices.size() || triangle[2] >= vertices.size())
            continue;
        const Triangle welded{id[triangle[0]], id[triangle[1]], id[triangle[2]]};
        if (welded[0] == welded[1] || welded[1] == welded[2] || welded[0] == welded[2])
            continue;
        const int32_t face = static_cast<int32_t>(m_triangles.size());
        m_triangles.push_back(welded);
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t a = welded[corner];
            const uint32_t b = welded[(corner + 1) % 3];
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            const auto waiting = open.find(key);
            if (waiting != open.end()) {
                m_edges[waiting->second].face1 = face;
                open.erase(waiting);
            } else {
                open.emplace(key, m_edges.size());
                m_edges.push_back({a, b, face, -1});
            }
        }
    }
}

void EdgeTable::ComputeFacePlanes()
{
    m_planes.clear();
    m_planes.reserve(m_triangles.size());
    for (const Triangle& triangle : m_triangles) {
        const auto& p0 = m_points[triangle[0]];
        std::array<float, 3> n = Cross(Sub(m_points[triangle[1]], p0), Sub(m_points[triangle[2]], p0));
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0f) {
            for (float& c : n)
                c /= length;
        }
        m_planes.push_back({n[0], n[1], n[2], -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2])});
    }
}

bool EdgeTable::Faces(int32_t face, const float light[4]) const
{
    if (face < 0)
        return false;
    const auto& plane = m_planes[static_cast<size_t>(face)];
    return plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3] > 0.0f;
}

void EdgeTable::PushPoint(uint32_t vertex, VboEdges* out) const
{
    const auto& p = m_points[vertex];
    out->vertices.insert(out->vertices.end(), {p[0], p[1], p[2], 1.0f});
}

void EdgeTable::PushExtruded(uint32_t vertex, const float light[4], VboEdges* out) const
{
    const auto& p = m_points[vertex];
    out->vertices.insert(out->vertices.end(),
                         {p[0] * light[3] - light[0], p[1] * light[3] - light[1], p[2] * light[3] - light[2], 0.0f});
}

void EdgeTable::Silhouette(const float light[4], VboEdges* out) const
{
    out->vertices.clear();
    out->count = 0;
    if (!HasPlanes())
        return;
    for (const Edge& edge : m_edges) {
        const bool first = Faces(edge.face0, light);
        const bool second = Faces(edge.face1, light);
        if (first == second)
            continue;
        // In the winding of the lit triangle the edge runs a -> b; the quad
        // b, a, a', b' then faces away from that triangle's inside.
        const uint32_t a = first ? edge.v0 : edge.v1;
        const uint32_t b = first ? edge.v1 : edge.v0;
        PushPoint(b, out);
        PushPoint(a, out);
        PushExtruded(a, light, out);
        PushExtruded(b, light, out);
        ++out->count;
    }
}

void EdgeTable::FeatureEdges(float thresholdDegrees, VboEdges* out) const
{
    out->vertices.clear();
    out->count = 0;
    if (!HasPlanes())
        return;
    const float cosine = std::cos(thresholdDegrees * kPi / 180.0f);
    for (const Edge& edge : m_edges) {
        bool feature = edge.face1 < 0;
        if (!feature) {
            const auto& n0 = m_planes[static_cast<size_t>(edge.face0)];
            const auto& n1 = m_planes[static_cast<size_t>(edge.face1)];
            feature = n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2] < cosine;
        }
        if (!feature)
            continue;
        PushPoint(edge.v0, out);
        PushPoint(edge.v1, out);
        ++out->count;
    }
}

} // namespace orvia
