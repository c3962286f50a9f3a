// CPluginExObject as its library sees it: the operations of the object
// interface. In immediate drawing they go straight to GL (begin, normal,
// texture coordinate, vertex, end), surface by surface; while building a
// mesh they count what the library emits and record the sections of each
// surface, whose indices the library writes into the arrays it asked for.

#include "plugins/objects3d/PluginExObject.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <array>
#include <limits>

namespace orvia::plugins {

namespace {

// The largest array a library may ask for: 64 Mi elements.
constexpr int32_t kMaxMeshArrayElements = 64 * 1024 * 1024;
constexpr double kPercentOf = 0.01;
// The units that receive every texture coordinate, last one first.
constexpr std::array<uint32_t, 4> kTexCoordUnits = {GL_TEXTURE3, GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0};

// The GL mode of a primitive kind; 0 with false for an unknown kind.
bool PrimitiveMode(int32_t kind, uint32_t* mode)
{
    static constexpr uint32_t kModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP};
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kModes)))
        return false;
    *mode = kModes[kind];
    return true;
}

CPluginExObject& Self(OrviaObjectInterface* object)
{
    return *CPluginExObject::FromInterface(object);
}

int32_t OpBeginSurface(OrviaObjectInterface* o, const char* name) { return Self(o).BeginSurfaceOp(name); }
int32_t OpEnd(OrviaObjectInterface* o) { return Self(o).EndOp(); }
int32_t OpVertex(OrviaObjectInterface* o, float x, float y, float z) { return Self(o).VertexOp(x, y, z); }
int32_t OpNormal(OrviaObjectInterface* o, float x, float y, float z) { return Self(o).NormalOp(x, y, z); }
int32_t OpTexCoord(OrviaObjectInterface* o, float s, float t) { return Self(o).TexCoordOp(s, t); }
int32_t OpBeginPrimitive(OrviaObjectInterface* o, int32_t kind) { return Self(o).BeginPrimitiveOp(kind); }
int32_t OpAddSection(OrviaObjectInterface* o, int32_t kind, uint32_t first) { return Self(o).AddSectionOp(kind, first); }
int32_t OpSetSectionCount(OrviaObjectInterface* o, uint32_t count) { return Self(o).SetSectionCountOp(count); }
int32_t OpRebuild(OrviaObjectInterface* o) { return Self(o).RebuildObject() ? 1 : 0; }
double OpGetParam(OrviaObjectInterface* o, int32_t index) { return Self(o).GetParamOp(index); }
void OpSetParam(OrviaObjectInterface* o, int32_t index, double value) { Self(o).SetParamOp(index, value); }
OrviaMeshBuffers* OpGetMeshBuffers(OrviaObjectInterface* o) { return Self(o).GetMeshBuffersOp(); }
float* OpAllocVertexArray(OrviaObjectInterface* o, int32_t count) { return Self(o).AllocVertexArrayOp(count); }
uint32_t* OpAllocIndexArray(OrviaObjectInterface* o, int32_t count) { return Self(o).AllocIndexArrayOp(count); }
int32_t OpSetImmediateMode(OrviaObjectInterface* o, int32_t on) { return Self(o).SetImmediateModeOp(on); }

const OrviaObjectOps kObjectInterfaceOps = {
    OpBeginSurface, OpEnd,        OpVertex,   OpNormal,         OpTexCoord,         OpBeginPrimitive,
    OpAddSection,   OpSetSectionCount, OpRebuild, OpGetParam,   OpSetParam,         OpGetMeshBuffers,
    OpAllocVertexArray, OpAllocIndexArray, OpSetImmediateMode,
};

} // namespace

const OrviaObjectOps& CPluginExObject::Operations()
{
    return kObjectInterfaceOps;
}

float CPluginExObject::SurfaceOpacity()
{
    CNode* owner = Node();
    const double opacity = GetCumulativeOpacity(owner, nullptr);
    CAnimationState* state = owner ? owner->GetAnimationState(GetCurrentFrame(), GetCurrentField()) : nullptr;
    const double transparency = state ? state->GetAttribute(attr::Transparency, true) : 0.0;
    return static_cast<float>(opacity * (100.0 - transparency) * kPercentOf);
}

CPluginExObject::MeshSection* CPluginExObject::CurrentSection()
{
    if (!m_currentSurface || m_currentSection < 0
        || m_currentSection >= static_cast<int32_t>(m_currentSurface->sections.size()))
        return nullptr;
    return &m_currentSurface->sections[static_cast<size_t>(m_currentSection)];
}

int32_t CPluginExObject::BeginSurfaceOp(const char* name)
{
    const std::string surface = name ? name : "";
    auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        auto list = std::make_unique<SectionList>();
        list->name = surface;
        found = m_surfaces.emplace(surface, std::move(list)).first;
        Materials().AddMaterial(surfaceCount, surface);
    }
    m_currentSurface = found->second.get();
    m_currentSection = -1;
    if (immediate)
        ApplySurface(SurfaceState(), surface, SurfaceOpacity());
    return ++surfaceCount;
}

int32_t CPluginExObject::EndOp()
{
    if (!immediate)
        return 0;
    if (openPrimitives > 0) {
        GL(ContextTypeCurrent)->End();
        openPrimitives = 0;
        return 1;
    }
    EndSurfaces();
    return 0;
}

int32_t CPluginExObject::VertexOp(float x, float y, float z)
{
    GrowExtents(x, y, z);
    if (!immediate) {
        if (normalPending)
            ++normalCount;
        normalPending = 1;
        return ++vertexCount;
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (normalPending)
        gl->Normal3fv(lastNormal);
    normalPending = 1;
    gl->Vertex3f(x, y, z);
    return 1;
}

int32_t CPluginExObject::NormalOp(float x, float y, float z)
{
    lastNormal[0] = x;
    lastNormal[1] = y;
    lastNormal[2] = z;
    normalPending = 0;
    if (!immediate)
        return ++normalCount;
    GL(ContextTypeCurrent)->Normal3fv(lastNormal);
    return 1;
}

int32_t CPluginExObject::TexCoordOp(float s, float t)
{
    if (!immediate)
        return ++texCoordCount;
    CGL* gl = GL(ContextTypeCurrent);
    for (const uint32_t unit : kTexCoordUnits)
        gl->MultiTexCoordf(unit, s, t, 0.0f, 1.0f);
    return 1;
}

int32_t CPluginExObject::BeginPrimitiveOp(int32_t kind)
{
    uint32_t mode = 0;
    const bool known = PrimitiveMode(kind, &mode);
    if (immediate) {
        CGL* gl = GL(ContextTypeCurrent);
        if (openPrimitives > 0) {
            gl->End();
            openPrimitives = 0;
        }
        if (known) {
            gl->Begin(mode);
            openPrimitives = 1;
        }
        return 1;
    }
    if (known && m_currentSurface) {
        m_currentSurface->sections.push_back({mode, static_cast<uint32_t>(vertexCount), 0, false});
        m_currentSection = static_cast<int32_t>(m_currentSurface->sections.size()) - 1;
    }
    return 1;
}

int32_t CPluginExObject::AddSectionOp(int32_t kind, uint32_t first)
{
    uint32_t mode = 0;
    if (PrimitiveMode(kind, &mode) && m_currentSurface) {
        m_currentSurface->sections.push_back({mode, first, 0, false});
        m_currentSection = static_cast<int32_t>(m_currentSurface->sections.size()) - 1;
    }
    return 1;
}

int32_t CPluginExObject::SetSectionCountOp(uint32_t count)
{
    if (MeshSection* section = CurrentSection())
        section->count = count;
    return 1;
}

OrviaMeshBuffers* CPluginExObject::GetMeshBuffersOp()
{
    immediate = 0;
    mesh.valid = 1;
    return &mesh;
}

float* CPluginExObject::AllocVertexArrayOp(int32_t count)
{
    if (count <= 0 || count > kMaxMeshArrayElements) {
        m_vertices.clear();
        m_vertices.shrink_to_fit();
        mesh.vertices = nullptr;
        mesh.vertexFloatCount = 0;
        return nullptr;
    }
    m_vertices.assign(static_cast<size_t>(count), 0.0f);
    mesh.vertices = m_vertices.data();
    mesh.vertexFloatCount = count;
    return mesh.vertices;
}

uint32_t* CPluginExObject::AllocIndexArrayOp(int32_t count)
{
    if (count <= 0 || count > kMaxMeshArrayElements) {
        m_indices.clear();
        m_indices.shrink_to_fit();
        mesh.indices = nullptr;
        mesh.indexCount = 0;
        return nullptr;
    }
    m_indices.assign(static_cast<size_t>(count), 0u);
    mesh.indices = m_indices.data();
    mesh.indexCount = count;
    return mesh.indices;
}

int32_t CPluginExObject::SetImmediateModeOp(int32_t on)
{
    immediate = on != 0 ? 1 : 0;
    return on;
}

} // namespace orvia::plugins
