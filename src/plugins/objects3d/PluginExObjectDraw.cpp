// CPluginExObject's drawing: in immediate drawing the library draws on
// every call; with a built mesh the object rebuilds only when its
// parameters changed, uploads the arrays into buffer objects and draws the
// sections of each surface between the surface's set-up and clean-up. A
// section whose indices lie beyond the arrays is left out and logged.

#include "plugins/objects3d/PluginExObject.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <limits>

namespace orvia::plugins {

namespace {

constexpr int kMeshStride = ORVIA_FLOATS_PER_VERTEX * static_cast<int>(sizeof(float));
constexpr uintptr_t kNormalOffset = 2 * sizeof(float);
constexpr uintptr_t kPositionOffset = 5 * sizeof(float);
constexpr size_t kPositionFloat = 5;
constexpr double kExtentMinimumReset = 2147483647.0;
constexpr double kExtentMaximumReset = -2147483648.0;

void* BufferOffset(uintptr_t bytes)
{
    return reinterpret_cast<void*>(bytes);
}

bool ContextCurrent()
{
    CGL* gl = GL(ContextTypeCurrent);
    return gl && gl->GetCurrentContext() != nullptr;
}

// The object is a solid drawn surface by surface in the library's order:
// only the depth test lets a nearer face hide a farther one drawn after it.
// The canvas and the outputs draw their scenes with it off, so the object
// turns it on for its own draw, unless its depth switches are off, and
// leaves the state as it found it.
class PluginSolidDepthScope
{
public:
    PluginSolidDepthScope(CGL& gl, bool test, bool write) : m_gl(gl)
    {
        m_gl.PushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
        if (test) {
            m_gl.Enable(GL_DEPTH_TEST, nullptr);
            m_gl.DepthFunc(GL_LEQUAL);
        }
        if (write)
            m_gl.DepthMask(GL_TRUE);
    }
    ~PluginSolidDepthScope() { m_gl.PopAttrib(); }
    PluginSolidDepthScope(const PluginSolidDepthScope&) = delete;
    PluginSolidDepthScope& operator=(const PluginSolidDepthScope&) = delete;

private:
    CGL& m_gl;
};

} // namespace

void CPluginExObject::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    DrawContent(state, frame, field);
}

bool CPluginExObject::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!ContextCurrent())
        return true;
    node = Node();
    LoadPendingTextures();
    // Immediate drawing sets its surfaces up from inside the rebuild: both
    // forms draw them with the frame's state.
    m_drawState = state;
    const struct DrawStateReset
    {
        CAnimationState*& drawState;
        ~DrawStateReset() { drawState = nullptr; }
    } drawStateReset{m_drawState};
    const int32_t at = frame ? *frame : GetCurrentFrame();
    Transform(state, at, field, true, true, true, true);
    const PluginSolidDepthScope depth(*GL(ContextTypeCurrent), GetDepthTest(), GetDepthWrite());
    // Immediate drawing draws inside the rebuild; a built mesh rebuilds
    // only when its parameters changed.
    const bool drew = UpdateAndRebuild(at, field, state);
    if (drew && immediate)
        return true;
    if (!mesh.valid || immediate || vertexBufferName == 0 || indexBufferName == 0)
        return true;
    DrawBuffers(static_cast<float>(GetCumulativeOpacity(Node(), nullptr)));
    return true;
}

void CPluginExObject::EnableWithState(CAnimationState* state)
{
    if (!ContextCurrent())
        return;
    node = Node();
    const int32_t frame = state && state->GetFrame() >= 0 ? state->GetFrame() : GetCurrentFrame();
    const int32_t field = state && state->GetField() >= 0 ? state->GetField() : GetCurrentField();
    if (!immediate)
        UpdateAndRebuild(frame, field, state);
}

CAnimationState* CPluginExObject::SurfaceState() const
{
    return m_drawState ? m_drawState : m_parameterState.get();
}

bool CPluginExObject::SectionFits(const MeshSection& section) const
{
    return section.fits;
}

void CPluginExObject::DrawBuffers(float opacity)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->DisableClientState(GL_VERTEX_ARRAY);
    gl->DisableClientState(GL_NORMAL_ARRAY);
    gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferName);
    gl->BindBuffer(GL_ARRAY_BUFFER, vertexBufferName);
    gl->EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->TexCoordPointer(2, GL_FLOAT, kMeshStride, nullptr);
    gl->EnableClientState(GL_NORMAL_ARRAY);
    gl->NormalPointer(GL_FLOAT, kMeshStride, BufferOffset(kNormalOffset));
    gl->EnableClientState(GL_VERTEX_ARRAY);
    gl->VertexPointer(3, GL_FLOAT, kMeshStride, BufferOffset(kPositionOffset));
    for (const auto& [name, list] : Surfaces()) {
        ApplySurface(SurfaceState(), name, opacity);
        for (const MeshSection& section : list->sections) {
            if (!SectionFits(section) || section.count == 0)
                continue;
            gl->DrawElements(section.mode, static_cast<int>(section.count), GL_UNSIGNED_INT,
                             static_cast<int*>(BufferOffset(uintptr_t{section.first} * sizeof(uint32_t))));
        }
        EndSurfaces();
    }
    gl->DisableClientState(GL_VERTEX_ARRAY);
    gl->DisableClientState(GL_NORMAL_ARRAY);
    gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CPluginExObject::BuildBuffers()
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !mesh.valid)
        return;
    // Which sections may be drawn: their index runs inside the index
    // array and every index inside the vertex array.
    const uint64_t vertexTotal = m_vertices.size() / ORVIA_FLOATS_PER_VERTEX;
    int32_t skipped = 0;
    for (auto& [name, list] : m_surfaces) {
        for (MeshSection& section : list->sections) {
            const uint64_t end = uint64_t{section.first} + section.count;
            section.fits = end <= m_indices.size()
                && std::all_of(m_indices.begin() + section.first, m_indices.begin() + static_cast<ptrdiff_t>(end),
                               [vertexTotal](uint32_t index) { return index < vertexTotal; });
            if (!section.fits && section.count != 0) {
                ++skipped;
                CLogger::Instance().Log(7, "Primitive Load",
                                        "Plugin object %s: section %u+%u of surface \"%s\" lies beyond its arrays "
                                        "(%zu indices, %llu vertices); not drawn",
                                        m_objectName.toUtf8().constData(), section.first, section.count, name.c_str(),
                                        m_indices.size(), static_cast<unsigned long long>(vertexTotal));
            }
        }
    }
    m_skippedSections = skipped;
    const auto upload = [gl](uint32_t target, uint32_t& bufferName, int32_t& lastBytes, const void* data,
                             size_t bytes) {
        if (bytes > static_cast<size_t>(std::numeric_limits<int>::max()))
            return false;
        if (bufferName == 0)
            gl->GenBuffers(1, &bufferName);
        // A context without buffer objects gives no name: nothing is drawn.
        if (bufferName == 0)
            return false;
        gl->BindBuffer(target, bufferName);
        gl->BufferData(target, static_cast<int>(bytes), data, GL_DYNAMIC_DRAW);
        lastBytes = static_cast<int32_t>(bytes);
        return true;
    };
    const bool uploaded =
        upload(GL_ARRAY_BUFFER, vertexBufferName, vertexBufferBytes, m_vertices.data(), m_vertices.size() * sizeof(float))
        && upload(GL_ELEMENT_ARRAY_BUFFER, indexBufferName, indexBufferBytes, m_indices.data(),
                  m_indices.size() * sizeof(uint32_t));
    if (!uploaded)
        mesh.valid = 0;
    ++m_uploadCount;
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CPluginExObject::ComputeExtents()
{
    bool libraryGave = false;
    for (size_t i = 0; i < 6; ++i)
        libraryGave = libraryGave || extents[i] != (i % 2 == 0 ? kExtentMinimumReset : kExtentMaximumReset);
    if (libraryGave) {
        for (size_t i = 0; i < 6; ++i)
            m_floatExtents[i] = static_cast<float>(extents[i]);
        SetExtents(m_floatExtents.data());
        return;
    }
    if (m_vertices.size() <= kPositionFloat)
        return;
    for (size_t v = 0; v + ORVIA_FLOATS_PER_VERTEX <= m_vertices.size(); v += ORVIA_FLOATS_PER_VERTEX)
        GrowExtents(m_vertices[v + kPositionFloat], m_vertices[v + kPositionFloat + 1], m_vertices[v + kPositionFloat + 2]);
    SetExtents(m_floatExtents.data());
}

void CPluginExObject::ReleaseBuffers()
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !ContextCurrent())
        return;
    if (vertexBufferName != 0)
        gl->DeleteBuffers(1, &vertexBufferName);
    if (indexBufferName != 0)
        gl->DeleteBuffers(1, &indexBufferName);
    vertexBufferName = 0;
    indexBufferName = 0;
}

} // namespace orvia::plugins
