#include "render/VBO.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"
#include "render/TriangleStrips.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr int kStride = static_cast<int>(sizeof(orvia::VboVertex));

// Where a vertex field starts: an offset into the bound buffer (base null),
// or an address in memory. Computed as a number: an offset added to a null
// pointer is undefined.
void* FieldAt(const orvia::VboVertex* base, size_t offset)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

int32_t TrianglesOf(const orvia::VboGroup& group)
{
    const size_t n = group.indices.size();
    if (group.mode == GL_TRIANGLES)
        return static_cast<int32_t>(n / 3);
    if (group.mode == GL_TRIANGLE_STRIP)
        return static_cast<int32_t>(orvia::StripTriangles(group.indices).size() / 3);
    return 0;
}

} // namespace

CVBO::CVBO(void* owner) : m_owner(owner) {}

CVBO::~CVBO()
{
    DeleteBuffers();
}

int32_t CVBO::TriangleCount() const
{
    int32_t count = 0;
    for (const orvia::VboGroup& group : m_groups)
        count += group.triangleCount;
    return count;
}

void CVBO::SetGeometry(std::vector<orvia::VboVertex> vertices, std::vector<orvia::VboGroup> groups, bool colours,
                       bool texCoords)
{
    DeleteBuffers();
    m_edges.Clear();
    m_vertices = std::move(vertices);
    m_colours = colours;
    m_texCoords = texCoords;
    m_box = orvia::Box3f{};
    for (const orvia::VboVertex& vertex : m_vertices)
        m_box.Add(vertex.position);
    SetGroupIndices(std::move(groups));
}

void CVBO::SetGroupIndices(std::vector<orvia::VboGroup> groups)
{
    DeleteBuffers();
    m_edges.Clear();
    m_groups = std::move(groups);
    uint32_t first = 0;
    for (orvia::VboGroup& group : m_groups) {
        group.firstIndex = first;
        group.triangleCount = TrianglesOf(group);
        first += static_cast<uint32_t>(group.indices.size());
    }
}

void CVBO::DeleteBuffers()
{
    m_buffersTried = false;
    const uint32_t names[2] = {m_vertexBuffer, m_indexBuffer};
    orvia::ReleaseBufferNames(names, 2);
    m_vertexBuffer = m_indexBuffer = 0;
    m_ready = 0;
}

bool CVBO::EnsureBuffers()
{
    if (!m_buffersTried)
        CreateBuffers();
    return IsAllocated();
}

bool CVBO::CreateBuffers()
{
    DeleteBuffers();
    m_buffersTried = true;
    if (m_vertices.empty())
        return false;
    const size_t vertexBytes = m_vertices.size() * sizeof(orvia::VboVertex);
    size_t indexCount = 0;
    for (const orvia::VboGroup& group : m_groups)
        indexCount += group.indices.size();
    if (vertexBytes > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        indexCount * sizeof(uint32_t) > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;

    CGL* gl = GL(ContextTypeCurrent);
    uint32_t names[2] = {0, 0};
    gl->GenBuffers(2, names);
    if (names[0] == 0 || names[1] == 0) {
        orvia::ReleaseBufferNames(names, 2);
        return false;
    }
    m_vertexBuffer = names[0];
    m_indexBuffer = names[1];

    gl->BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    gl->BufferData(GL_ARRAY_BUFFER, static_cast<int>(vertexBytes), m_vertices.data(), GL_STATIC_DRAW);
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);

    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    for (const orvia::VboGroup& group : m_groups)
        indices.insert(indices.end(), group.indices.begin(), group.indices.end());
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<int>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_ready = 1;
    return true;
}

int32_t CVBO::Bind()
{
    if (m_vertices.empty())
        return -1;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::VboVertex* base = nullptr;
    if (IsAllocated()) {
        gl->BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    } else {
        base = m_vertices.data();
    }
    gl->VertexPointer(3, GL_FLOAT, kStride, FieldAt(base, offsetof(orvia::VboVertex, position)));
    gl->EnableClientState(GL_VERTEX_ARRAY);
    gl->NormalPointer(GL_FLOAT, kStride, FieldAt(base, offsetof(orvia::VboVertex, normal)));
    gl->EnableClientState(GL_NORMAL_ARRAY);
    if (m_texCoords) {
        gl->TexCoordPointer(2, GL_FLOAT, kStride, FieldAt(base, offsetof(orvia::VboVertex, texCoord)));
        gl->EnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (m_colours) {
        gl->ColorPointer(4, GL_UNSIGNED_BYTE, kStride, FieldAt(base, offsetof(orvia::VboVertex, colour)));
        gl->EnableClientState(GL_COLOR_ARRAY);
    }
    m_bound = true;
    return 0;
}

void CVBO::Unbind()
{
    if (!m_bound)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    gl->DisableClientState(GL_VERTEX_ARRAY);
    gl->DisableClientState(GL_NORMAL_ARRAY);
    if (m_texCoords)
        gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (m_colours)
        gl->DisableClientState(GL_COLOR_ARRAY);
    if (IsAllocated()) {
        gl->BindBuffer(GL_ARRAY_BUFFER, 0);
        gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    m_bound = false;
}

void CVBO::BindTexCoordUnits(int units)
{
    if (!m_bound || !m_texCoords)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::VboVertex* base = IsAllocated() ? nullptr : m_vertices.data();
    for (int unit = 1; unit < units; ++unit) {
        gl->ClientActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->TexCoordPointer(2, GL_FLOAT, kStride, FieldAt(base, offsetof(orvia::VboVertex, texCoord)));
        gl->EnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl->ClientActiveTexture(GL_TEXTURE0);
}

void CVBO::UnbindTexCoordUnits(int units)
{
    if (!m_texCoords)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    for (int unit = 1; unit < units; ++unit) {
        gl->ClientActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl->ClientActiveTexture(GL_TEXTURE0);
}

void CVBO::DrawGroup(size_t index)
{
    if (!m_bound || index >= m_groups.size())
        return;
    const orvia::VboGroup& group = m_groups[index];
    if (group.indices.empty())
        return;
    void* indices = IsAllocated() ? FieldAt(nullptr, group.firstIndex * sizeof(uint32_t))
                                  : const_cast<uint32_t*>(group.indices.data());
    GL(ContextTypeCurrent)->DrawElements(group.mode, static_cast<int>(group.indices.size()), GL_UNSIGNED_INT,
                                         static_cast<int*>(indices));
}

void CVBO::DrawGroups(bool translucent, int32_t* drawn)
{
    CGL* gl = GL(ContextTypeCurrent);
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const orvia::VboGroup& group = m_groups[i];
        if ((group.opacity < 1.0f) != translucent || group.indices.empty())
            continue;
        if (group.texture != 0) {
            gl->Enable(GL_TEXTURE_2D, nullptr);
            gl->BindTexture(GL_TEXTURE_2D, group.texture);
        } else {
            gl->Disable(GL_TEXTURE_2D, nullptr);
        }
        if (translucent && !m_colours)
            gl->Color4f(1.0f, 1.0f, 1.0f, group.opacity);
        DrawGroup(i);
        ++*drawn;
    }
}

int32_t CVBO::DrawAll()
{
    if (Bind() < 0)
        return -1;
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    int32_t drawn = 0;
    DrawGroups(false, &drawn);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawGroups(true, &drawn);
    gl->PopAttrib();
    Unbind();
    return drawn;
}

std::vector<orvia::EdgeTable::Triangle> CVBO::TriangleList() const
{
    std::vector<orvia::EdgeTable::Triangle> triangles;
    for (const orvia::VboGroup& group : m_groups) {
        const std::vector<uint32_t> list =
            group.mode == GL_TRIANGLE_STRIP ? orvia::StripTriangles(group.indices)
            : group.mode == GL_TRIANGLES    ? group.indices
                                            : std::vector<uint32_t>{};
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            triangles.push_back({list[i], list[i + 1], list[i + 2]});
    }
    return triangles;
}

bool CVBO::BuildEdgeTable(bool weld)
{
    m_edges.Build(m_vertices, TriangleList(), weld);
    return m_edges.TriangleCount() > 0;
}

bool CVBO::ComputeFacePlanes()
{
    if (m_edges.TriangleCount() == 0)
        return false;
    m_edges.ComputeFacePlanes();
    return true;
}

int32_t CVBO::ComputeEdges(float x, float y, float z, float w, int32_t mode, orvia::VboEdges* edges, int32_t)
{
    if (!edges || m_vertices.empty())
        return orvia::E_POINTER;
    edges->vertices.clear();
    edges->count = 0;
    if (mode != 0 && mode != 1 && mode != 3)
        return orvia::E_INVALIDARG;
    if (mode == 0 && !(w > 0.0f))
        return orvia::E_INVALIDARG;
    if (!HasEdgeData()) {
        BuildEdgeTable(true);
        ComputeFacePlanes();
    }
    if (m_edges.TriangleCount() == 0)
        return orvia::E_FAIL;
    if (mode == 0) {
        m_edges.FeatureEdges(w, edges);
    } else {
        const float light[4] = {x, y, z, w};
        m_edges.Silhouette(light, edges);
    }
    return orvia::kVboOk;
}
