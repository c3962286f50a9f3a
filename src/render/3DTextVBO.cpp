#include "render/3DTextVBO.h"

#include "core/types/CharacterObject.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "render/EdgeRing.h"
#include "render/GLObjectRelease.h"
#include "render/MeshGeometry.h"
#include "render/ports/GlyphMeshArrays.h"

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
    if (mode == kLoadFromCache)
        return LoadFromArrays(character);
    if (mode != 0)
        return orvia::E_INVALIDARG;
    if (!character)
        return orvia::E_POINTER;

    orvia::MeshGeometry geometry;
    const std::vector<orvia::MeshGeometry::Triangle> triangles = geometry.Add(*character, nullptr);
    if (triangles.empty())
        return orvia::E_FAIL;

    std::vector<orvia::VboGroup> groups(3);
    for (int32_t surface = 0; surface < 3; ++surface)
        groups[static_cast<size_t>(surface)].surface = surface;
    std::vector<uint32_t> faceTriangles;
    std::vector<bool> front;
    for (const orvia::MeshGeometry::Triangle& triangle : triangles) {
        const int32_t surface = triangle.surface >= 0 ? triangle.surface : SurfaceOf(triangle.normal);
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
    m_textObject = character;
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

void C3DTextVBO::ForgetCharacter(const CCharacterObject* character)
{
    if (character && character != m_character)
        return;
    m_character = nullptr;
    m_textObject = m_cacheArrays ? m_cacheArrays->GlyphTextObject() : nullptr;
}

const CTextObject* C3DTextVBO::TextObject() const
{
    return m_textObject;
}

int32_t C3DTextVBO::LoadFromArrays(const CCharacterObject* character)
{
    const orvia::IGlyphMeshArrays* arrays = m_cacheArrays;
    if (!arrays)
        return orvia::E_POINTER;
    const std::vector<orvia::VboVertex>& vertices = arrays->GlyphVertices();
    std::vector<orvia::VboGroup> groups(3);
    size_t triangles = 0;
    for (int32_t surface = 0; surface < 3; ++surface) {
        const std::vector<uint32_t>& indices = arrays->GlyphTriangles(surface);
        if (indices.size() % 3 != 0)
            return orvia::E_INVALIDARG;
        for (uint32_t index : indices) {
            if (index >= vertices.size())
                return orvia::E_INVALIDARG;
        }
        groups[static_cast<size_t>(surface)].surface = surface;
        groups[static_cast<size_t>(surface)].indices = indices;
        triangles += indices.size() / 3;
    }
    if (triangles == 0)
        return orvia::E_FAIL;

    // The front of the Face group: triangles whose winding faces +z.
    const std::vector<uint32_t>& face = groups[kFace].indices;
    std::vector<bool> front;
    front.reserve(face.size() / 3);
    for (size_t t = 0; t + 2 < face.size(); t += 3) {
        const float* a = vertices[face[t]].position;
        const float* b = vertices[face[t + 1]].position;
        const float* c = vertices[face[t + 2]].position;
        const float z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        front.push_back(z > 0.0f);
    }
    BuildOutline(vertices, face, front);
    SetGeometry(vertices, std::move(groups), false, false);
    m_character = character;
    m_textObject = character ? static_cast<const CTextObject*>(character) : arrays->GlyphTextObject();
    m_shared = true;
    if (orvia::HasCurrentContext())
        CreateBuffers();
    return orvia::kVboOk;
}

namespace {

int32_t ReadStoredCount(CArchive& ar)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badSchema);
    return count;
}

} // namespace

void C3DTextVBO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        uint32_t flags = (m_shared ? kRecordShared : 0) | (IsEmpty() ? 0 : kRecordLoaded);
        ar << kRecordVersion << flags;
        for (size_t surface = 0; surface < 3; ++surface) {
            const size_t count = surface < Groups().size() ? Groups()[surface].indices.size() : 0;
            ar << static_cast<int32_t>(count);
        }
        ar << static_cast<int32_t>(Vertices().size()) << static_cast<int32_t>(m_outline.size() / 3);
        return;
    }
    int32_t version = 0;
    uint32_t flags = 0;
    ar >> version >> flags;
    if (version != kRecordVersion || (flags & ~(kRecordShared | kRecordLoaded)) != 0)
        throw CArchiveException(CArchiveException::badSchema);
    StoredLayout stored;
    for (uint32_t& count : stored.indexCounts) {
        count = static_cast<uint32_t>(ReadStoredCount(ar));
        if (count % 3 != 0)
            throw CArchiveException(CArchiveException::badSchema);
    }
    stored.vertexCount = static_cast<uint32_t>(ReadStoredCount(ar));
    stored.outlineCount = static_cast<uint32_t>(ReadStoredCount(ar));
    stored.present = (flags & kRecordLoaded) != 0;
    m_stored = stored;
    m_shared = (flags & kRecordShared) != 0;
}

bool C3DTextVBO::StoredLayoutMatches() const
{
    if (!m_stored.present)
        return true;
    for (size_t surface = 0; surface < 3; ++surface) {
        const size_t count = surface < Groups().size() ? Groups()[surface].indices.size() : 0;
        if (count != m_stored.indexCounts[surface])
            return false;
    }
    return Vertices().size() == m_stored.vertexCount && m_outline.size() / 3 == m_stored.outlineCount;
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
        return orvia::E_INVALIDARG;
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

namespace {

using Point3 = std::array<float, 3>;

// The outward normal of the side a -> b (contours run counter-clockwise
// round the filled area, seen from the front), of length 1; false for a
// side of no length.
bool SideNormal(const Point3& a, const Point3& b, float normal[2])
{
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f))
        return false;
    normal[0] = dy / length;
    normal[1] = -dx / length;
    return true;
}

// The outline's segments chained into contours: each a list of points, the
// last joining back to the first when closed.
std::vector<std::pair<std::vector<Point3>, bool>> Contours(const std::vector<float>& outline)
{
    const size_t segments = outline.size() / 6;
    std::multimap<Point3, size_t> byStart;
    for (size_t i = 0; i < segments; ++i)
        byStart.emplace(Point3{outline[i * 6], outline[i * 6 + 1], outline[i * 6 + 2]}, i);
    std::vector<bool> used(segments, false);
    std::vector<std::pair<std::vector<Point3>, bool>> contours;
    for (size_t first = 0; first < segments; ++first) {
        if (used[first])
            continue;
        const Point3 start{outline[first * 6], outline[first * 6 + 1], outline[first * 6 + 2]};
        std::vector<Point3> points{start};
        bool closed = false;
        size_t segment = first;
        while (true) {
            used[segment] = true;
            const Point3 end{outline[segment * 6 + 3], outline[segment * 6 + 4], outline[segment * 6 + 5]};
            if (end == start) {
                closed = true;
                break;
            }
            points.push_back(end);
            size_t next = segments;
            for (auto [it, last] = byStart.equal_range(end); it != last; ++it) {
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            }
            if (next == segments)
                break;
            segment = next;
        }
        contours.emplace_back(std::move(points), closed);
    }
    return contours;
}

void AddPair(orvia::EdgeRingData* ring, const Point3& point, float dx, float dy)
{
    ring->directions.insert(ring->directions.end(), {dx, dy});
    ring->vertices.insert(ring->vertices.end(), {point[0], point[1], point[2], point[0], point[1], point[2]});
}

} // namespace

bool C3DTextVBO::BuildEdgeRing(orvia::EdgeRingData* ring, float threshold, bool fixObtuse) const
{
    if (!ring)
        return false;
    ring->Clear();
    if (m_outline.empty())
        return false;
    const float limit = threshold > 1.0f ? threshold : 1.0f;

    for (const auto& [points, closed] : Contours(m_outline)) {
        const size_t count = points.size();
        if (count < 2)
            continue;
        const int32_t firstPair = static_cast<int32_t>(ring->directions.size() / 2);
        for (size_t i = 0; i < count; ++i) {
            const bool hasPrevious = closed || i > 0;
            const bool hasNext = closed || i + 1 < count;
            float before[2] = {0.0f, 0.0f};
            float after[2] = {0.0f, 0.0f};
            const bool b = hasPrevious && SideNormal(points[(i + count - 1) % count], points[i], before);
            const bool a = hasNext && SideNormal(points[i], points[(i + 1) % count], after);
            if (!a && !b)
                continue;
            if (!a || !b) {
                const float* only = a ? after : before;
                AddPair(ring, points[i], only[0], only[1]);
                continue;
            }
            const float along = 1.0f + before[0] * after[0] + before[1] * after[1];
            const float mitreX = along > 1e-6f ? (before[0] + after[0]) / along : 0.0f;
            const float mitreY = along > 1e-6f ? (before[1] + after[1]) / along : 0.0f;
            const float mitre = std::sqrt(mitreX * mitreX + mitreY * mitreY);
            if (along <= 1e-6f || (fixObtuse && mitre > limit)) {
                AddPair(ring, points[i], before[0], before[1]);
                AddPair(ring, points[i], after[0], after[1]);
            } else {
                AddPair(ring, points[i], mitreX, mitreY);
            }
        }
        int32_t pairs = static_cast<int32_t>(ring->directions.size() / 2) - firstPair;
        if (pairs < 2) {
            // Not a strip: drop what the contour added.
            ring->directions.resize(static_cast<size_t>(firstPair) * 2);
            ring->vertices.resize(static_cast<size_t>(firstPair) * 6);
            continue;
        }
        if (closed) {
            const size_t d = static_cast<size_t>(firstPair) * 2;
            const size_t v = static_cast<size_t>(firstPair) * 6;
            const float dx = ring->directions[d], dy = ring->directions[d + 1];
            const Point3 inner{ring->vertices[v], ring->vertices[v + 1], ring->vertices[v + 2]};
            AddPair(ring, inner, dx, dy);
            ++pairs;
        }
        ring->strips.push_back({firstPair * 2, pairs * 2});
    }
    ring->ringVertexCount = static_cast<int32_t>(ring->vertices.size() / 3);
    if (ring->strips.empty()) {
        ring->Clear();
        return false;
    }
    if (!Groups().empty()) {
        for (uint32_t index : Groups()[kFace].indices) {
            const float* p = Vertices()[index].position;
            ring->faceVertices.insert(ring->faceVertices.end(), {p[0], p[1], p[2]});
        }
    }
    return true;
}
