#pragma once

// MeshGeometry: turns the triangles of a mesh (CMeshObject: positions,
// normals and triangles indexing both) into vertex-buffer vertices, one vertex
// for each distinct pair of position and normal a triangle corner uses.

#include "render/VboGeometry.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CMeshObject;

namespace orvia {

class MeshGeometry
{
public:
    // One triangle of the mesh as buffer vertex indices, with its face normal.
    struct Triangle
    {
        uint32_t corner[3] = {0, 0, 0};
        float normal[3] = {0.0f, 0.0f, 1.0f};
        // The surface the mesh's triangle names (CMeshTriangle::GetSurface), -1 when none.
        int32_t surface = -1;
    };

    // Appends the mesh's triangles; `texCoords` (two floats for each mesh
    // vertex) is optional. Corners that index outside the mesh are left out
    // with their triangle; a corner whose normal is missing takes the
    // triangle's face normal. Returns the triangles added.
    std::vector<Triangle> Add(const CMeshObject& mesh, const std::vector<float>* texCoords);

    std::vector<VboVertex>& Vertices() { return m_vertices; }

private:
    uint32_t Corner(const CMeshObject& mesh, int32_t position, int32_t normal, const float faceNormal[3],
                    const std::vector<float>* texCoords);

    std::vector<VboVertex> m_vertices;
    // Per mesh added: (position, normal) -> vertex; reset by each Add.
    std::map<std::pair<int32_t, int32_t>, uint32_t> m_seen;
};

} // namespace orvia
