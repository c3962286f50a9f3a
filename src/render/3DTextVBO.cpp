#include "render/3DTextVBO.h"

#include "core/types/CharacterObject.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "render/GLObjectRelease.h"
#include "render/MeshGeometry.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

// A normal this close to the depth axis makes a Face triangle, this close to
// the glyph's plane a Sides triangle.
constexpr float kAlongDepth = 0.999f;
constexpr float kAcrossDepth = 0.001f;

int32_t SurfaceOf(const float normal[3])
{
    const float depth = std::fabs(normal[2]);
    if (depth >= kAlongDepth)
        return C3DTextVBO::kFace;
    if (depth <= kAcrossDepth)
        return C3DTextVBO::kSides;
    return C3DTextVBO::kBevels;
}

} // namespace

C3DTextVBO::C3DTextVBO(void* owner) : CVBO(owner) {}

C3DTextVBO::~C3DTextVBO()
{
    UnbindOutline();
}

int32_t C3DTextVBO::Load(int32_t mode)
{
    return Load(m_character, mode);
}

int32_t C3DTextVBO::Load(const CCharacterObject* character, int32_t mode)
{
    if (mode != 0)
        return orvia::kVboInvalidArg;
    if (!character)
        return orvia::kVboPointer;

    orvia::MeshGeometry geometry;
    const std::vector<orvia::MeshGeometry::Triangle> triangles = geometry.Add(*character, nullptr);
    if (triangles.empty())
        return orvia::kVboFail;

    std::vector<orvia::VboGroup> groups(3);
    for (int32_t surface = 0; surface < 3; ++surface)
        groups[static_cast<size_t>(surface)].surface = surface;
    std::vector<uint32_t> faceTriangles;
    std::vector<bool> front;
    for (const orvia::MeshGeometry::Triangle& triangle : triangles) {
        const int32_t surface = SurfaceOf(triangle.normal);
        auto& indices = groups[static_cast<size_t>(surface)].indices;
        indices.insert(indices.end(), {triangle.corner[0], triangle.corner[1], triangle.corner[2]});
        if (surface == kFace) {
            faceTriangles.insert(faceTriangles.end(), {triangle.corner[0], triangle.corner[1], triangle.corner[2]});
            front.push_back(triangle.normal[2] > 0.0f);
        }
    }
    BuildOutline(geometry.Vertices(), faceTriangles, front);
    SetGeometry(std::move(geometry.Vertices()), std::move(groups), false, false);
    m_character = character;
    if (orvia::HasCurrentContext())
        CreateBuffers();
    return orvia::kVboOk;
}

void C3DTextVBO::BuildOutline(const std::vector<orvia::VboVertex>& vertices, const std::vector<uint32_t>& faceTriangles,
                              const std::vector<bool>& front)
{
    m_outline.clear();
    // The front face's triangles (all of them for a glyph that has no front).
    bool anyFront = false;
    for (bool f : front)
        anyFront = anyFront || f;
    // Edges by their positions, so that corners repeated for other normals meet.
    using Point = std::array<float, 3>;
    std::map<std::pair<Point, Point>, int> uses;
    std::vector<std::pair<Point, Point>> order;
    for (size_t t = 0; t < front.size(); ++t) {
        if (anyFront && !front[t])
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            const auto& a = vertices[faceTriangles[t * 3 + static_cast<size_t>(corner)]].position;
            const auto& b = vertices[faceTriangles[t * 3 + static_cast<size_t>((corner + 1) % 3)]].position;
            const Point pa{a[0], a[1], a[2]};
            const Point pb{b[0], b[1], b[2]};
            const auto key = pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa);
            if (uses[key]++ == 0)
                order.push_back(std::make_pair(pa, pb));
        }
    }
    for (const auto& [a, b] : order) {
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        if (uses[key] != 1)
            continue;
        m_outline.insert(m_outline.end(), {a[0], a[1], a[2], b[0], b[1], b[2]});
    }
}

int32_t C3DTextVBO::PrepareGlyph(const CCharacterObject* character)
{
    if (character && character == m_character && !IsEmpty() && !character->IsGeometryInvalid())
        return orvia::kVboOk;
    return Load(character, 0);
}

const CTextObject* C3DTextVBO::TextObject() const
{
    return m_character;
}

int32_t C3DTextVBO::FaceTriangleCount() const
{
    return Groups().empty() ? 0 : Groups()[kFace].triangleCount;
}

uint32_t C3DTextVBO::FaceMode() const
{
    return Groups().empty() ? GL_TRIANGLES : Groups()[kFace].mode;
}

int32_t C3DTextVBO::DrawIndexGroup(int32_t, int32_t, size_t group)
{
    if (group >= Groups().size())
        return orvia::kVboInvalidArg;
    if (!IsBound())
        return -1;
    DrawGroup(group);
    return orvia::kVboOk;
}

int32_t C3DTextVBO::BindOutline(uint32_t* format)
{
    if (format)
        *format = GL_V3F;
    if (m_outline.empty())
        return 0;
    CGL* gl = GL(ContextTypeCurrent);
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);  // the points come from memory
    gl->VertexPointer(3, GL_FLOAT, 0, m_outline.data());
    gl->EnableClientState(GL_VERTEX_ARRAY);
    m_outlineBound = true;
    return static_cast<int32_t>(m_outline.size() / 3);
}

void C3DTextVBO::UnbindOutline()
{
    if (!m_outlineBound)
        return;
    GL(ContextTypeCurrent)->DisableClientState(GL_VERTEX_ARRAY);
    m_outlineBound = false;
}
