#include "render/3DObjectVBO.h"

#include "render/GLObjectRelease.h"
#include "render/MeshGeometry.h"
#include "render/TriangleStrips.h"

#include <GL/gl.h>

namespace {

// Planar texture coordinates from the box, for vertices [first, last).
void ProjectTexCoords(std::vector<orvia::VboVertex>& vertices, size_t first, size_t last, const orvia::Box3f& box)
{
    const float width = box.max[0] - box.min[0];
    const float height = box.max[1] - box.min[1];
    for (size_t i = first; i < last; ++i) {
        orvia::VboVertex& vertex = vertices[i];
        vertex.texCoord[0] = width > 0.0f ? (vertex.position[0] - box.min[0]) / width : 0.0f;
        vertex.texCoord[1] = height > 0.0f ? (vertex.position[1] - box.min[1]) / height : 0.0f;
    }
}

} // namespace

C3DObjectVBO::C3DObjectVBO(void* owner, std::vector<orvia::ModelGroup> model) : CVBO(owner), m_model(std::move(model))
{
}

C3DObjectVBO::~C3DObjectVBO() = default;

int32_t C3DObjectVBO::Load(int32_t mode)
{
    if (mode != 0)
        return orvia::kVboInvalidArg;
    if (m_model.empty())
        return orvia::kVboPointer;

    orvia::MeshGeometry geometry;
    std::vector<orvia::VboGroup> groups;
    std::vector<std::pair<size_t, size_t>> generated;  // vertex ranges that need coordinates
    for (const orvia::ModelGroup& part : m_model) {
        if (!part.mesh)
            return orvia::kVboPointer;
        const size_t first = geometry.Vertices().size();
        const bool ownCoords = !part.texCoords.empty();
        const auto triangles = geometry.Add(*part.mesh, ownCoords ? &part.texCoords : nullptr);
        if (!ownCoords)
            generated.emplace_back(first, geometry.Vertices().size());
        orvia::VboGroup group;
        group.surface = part.surface;
        group.texture = part.texture;
        group.opacity = part.opacity;
        for (const auto& triangle : triangles)
            group.indices.insert(group.indices.end(), {triangle.corner[0], triangle.corner[1], triangle.corner[2]});
        groups.push_back(std::move(group));
    }
    if (geometry.Vertices().empty())
        return orvia::kVboFail;

    orvia::Box3f box;
    for (const orvia::VboVertex& vertex : geometry.Vertices())
        box.Add(vertex.position);
    for (const auto& [first, last] : generated)
        ProjectTexCoords(geometry.Vertices(), first, last, box);

    SetGeometry(std::move(geometry.Vertices()), std::move(groups), false, true);
    m_loaded = true;
    m_stripped = false;
    if (m_stripWanted)
        Stripify();
    if (orvia::HasCurrentContext())
        m_allocationFailed = !CreateBuffers();
    return orvia::kVboOk;
}

bool C3DObjectVBO::Stripify()
{
    if (!m_loaded)
        return false;
    const bool hadBuffers = IsAllocated();
    std::vector<orvia::VboGroup> groups = Groups();
    for (orvia::VboGroup& group : groups) {
        if (group.mode != GL_TRIANGLES)
            continue;
        group.indices = orvia::Stripify(group.indices);
        group.mode = GL_TRIANGLE_STRIP;
    }
    SetGroupIndices(std::move(groups));
    m_stripped = true;
    if (hadBuffers && orvia::HasCurrentContext())
        m_allocationFailed = !CreateBuffers();
    return true;
}

bool C3DObjectVBO::SetGroupAppearance(size_t index, uint32_t texture, float opacity)
{
    if (index >= m_model.size())
        return false;
    m_model[index].texture = texture;
    m_model[index].opacity = opacity;
    if (orvia::VboGroup* group = GroupAppearance(index)) {
        group->texture = texture;
        group->opacity = opacity;
    }
    return true;
}

int32_t C3DObjectVBO::Draw()
{
    if (!m_loaded)
        return -1;
    EnsureBuffers();
    return DrawAll();
}
