#include "render/MeshGeometry.h"

#include "core/types/MeshObject.h"

#include <cmath>

namespace orvia {

namespace {

void FaceNormal(const CSVector& a, const CSVector& b, const CSVector& c, float out[3])
{
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i)
        out[i] = length > 0.0f ? n[i] / length : (i == 2 ? 1.0f : 0.0f);
}

} // namespace

uint32_t MeshGeometry::Corner(const CMeshObject& mesh, int32_t position, int32_t normal, const float faceNormal[3],
                              const std::vector<float>* texCoords)
{
    const CSVectorArray& normals = *mesh.GetNormals();
    const bool hasNormal = normal >= 0 && normal < normals.GetSize();
    const auto key = std::make_pair(position, hasNormal ? normal : -1 - static_cast<int32_t>(m_vertices.size()));
    if (hasNormal) {
        const auto seen = m_seen.find(key);
        if (seen != m_seen.end())
            return seen->second;
    }
    VboVertex vertex;
    const CSVector* point = mesh.GetVerticies()->GetElement(position);
    vertex.position[0] = point->x;
    vertex.position[1] = point->y;
    vertex.position[2] = point->z;
    if (hasNormal) {
        const CSVector* n = normals.GetElement(normal);
        vertex.normal[0] = n->x;
        vertex.normal[1] = n->y;
        vertex.normal[2] = n->z;
    } else {
        for (int i = 0; i < 3; ++i)
            vertex.normal[i] = faceNormal[i];
    }
    const size_t tex = static_cast<size_t>(position) * 2;
    if (texCoords && tex + 1 < texCoords->size()) {
        vertex.texCoord[0] = (*texCoords)[tex];
        vertex.texCoord[1] = (*texCoords)[tex + 1];
    }
    const uint32_t index = static_cast<uint32_t>(m_vertices.size());
    m_vertices.push_back(vertex);
    if (hasNormal)
        m_seen.emplace(key, index);
    return index;
}

std::vector<MeshGeometry::Triangle> MeshGeometry::Add(const CMeshObject& mesh, const std::vector<float>* texCoords)
{
    m_seen.clear();
    std::vector<Triangle> added;
    const CSVectorArray& positions = *mesh.GetVerticies();
    const CMeshTriangleArray& triangles = *mesh.GetTriangles();
    for (int32_t t = 0; t < triangles.GetSize(); ++t) {
        const CMeshTriangle* triangle = triangles.GetElement(t);
        const uint16_t* v = triangle->GetVertexArray();
        const uint16_t* n = triangle->GetNormalArray();
        if (v[0] >= positions.GetSize() || v[1] >= positions.GetSize() || v[2] >= positions.GetSize())
            continue;
        Triangle made;
        FaceNormal(*positions.GetElement(v[0]), *positions.GetElement(v[1]), *positions.GetElement(v[2]), made.normal);
        made.surface = triangle->GetSurface();
        for (int corner = 0; corner < 3; ++corner)
            made.corner[corner] = Corner(mesh, v[corner], n[corner], made.normal, texCoords);
        added.push_back(made);
    }
    return added;
}

} // namespace orvia
