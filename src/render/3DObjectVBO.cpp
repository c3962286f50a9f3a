#include "render/3DObjectVBO.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"
#include "render/MeshGeometry.h"
#include "render/TriangleStrips.h"

#include "gl/CGL.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"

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
        return orvia::E_INVALIDARG;
    if (m_model.empty())
        return orvia::E_POINTER;

    orvia::MeshGeometry geometry;
    std::vector<orvia::VboGroup> groups;
    std::vector<std::pair<size_t, size_t>> generated;  // vertex ranges that need coordinates
    for (const orvia::ModelGroup& part : m_model) {
        if (!part.mesh)
            return orvia::E_POINTER;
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
        return orvia::E_FAIL;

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
    const int32_t drawn = DrawAll();
    if (drawn >= 0 && m_highlightedSurface >= 0 && Bind() >= 0) {
        DrawHighlight(1);
        Unbind();
    }
    return drawn;
}

void C3DObjectVBO::DrawHighlight(int units)
{
    bool any = false;
    for (const orvia::VboGroup& group : Groups())
        any = any || (group.surface == m_highlightedSurface && !group.indices.empty());
    if (!any)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    gl->PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT);
    for (int unit = units - 1; unit >= 0; --unit) {
        if (units > 1)
            table->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->DepthFunc(GL_LEQUAL);
    gl->Color4f(kHighlightColour[0], kHighlightColour[1], kHighlightColour[2], kHighlightColour[3]);
    for (size_t i = 0; i < Groups().size(); ++i) {
        if (Groups()[i].surface == m_highlightedSurface && !Groups()[i].indices.empty())
            DrawGroup(i);
    }
    gl->PopAttrib();
}

bool C3DObjectVBO::SetGroupLayers(size_t group, const std::array<orvia::ModelLayer, orvia::kMaxModelLayers>& layers)
{
    if (group >= m_model.size())
        return false;
    m_model[group].layers = layers;
    return true;
}

namespace {

uint32_t GLEnvMode(uint32_t envMode)
{
    return envMode == 2 ? GL_BLEND : envMode;
}

} // namespace

bool C3DObjectVBO::ApplyLayers(size_t group, const CAnimationState& state, int units)
{
    const orvia::ModelGroup& part = m_model[group];
    bool any = false;
    for (const orvia::ModelLayer& layer : part.layers)
        any = any || layer.kind != orvia::kLayerNone;
    if (!any)
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    for (int unit = 0; unit < units; ++unit) {
        if (units > 1)
            table->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        const orvia::ModelLayer& layer = part.layers[static_cast<size_t>(unit)];
        uint32_t texture = 0;
        if (orvia::IsFrameLayerKind(layer.kind))
            texture = m_layerSource ? m_layerSource->FrameTexture(group, unit, layer.kind, state) : 0;
        else if (layer.kind != orvia::kLayerNone && layer.kind != orvia::kLayerFilePending)
            texture = layer.texture;
        if (texture == 0) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            continue;
        }
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->BindTexture(GL_TEXTURE_2D, texture);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<int>(GLEnvMode(layer.params.envMode)));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(layer.params.wrap));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(layer.params.wrap));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<int>(layer.params.minFilter));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<int>(layer.params.magFilter));
    }
    if (units > 1)
        table->ActiveTexture(GL_TEXTURE0);
    return true;
}

int32_t C3DObjectVBO::Draw(const CAnimationState* state, int32_t)
{
    if (!state || !m_loaded)
        return -1;
    EnsureBuffers();
    if (Bind() < 0)
        return -1;
    CGL* gl = GL(ContextTypeCurrent);
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    const int units = table && table->ActiveTexture ? orvia::kMaxModelLayers : 1;
    gl->PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    BindTexCoordUnits(units);
    int32_t drawn = 0;
    for (bool translucent : {false, true}) {
        if (translucent) {
            gl->Enable(GL_BLEND, nullptr);
            gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        for (size_t i = 0; i < Groups().size() && i < m_model.size(); ++i) {
            const orvia::VboGroup& group = Groups()[i];
            if ((group.opacity < 1.0f) != translucent || group.indices.empty())
                continue;
            if (!m_texturing || !ApplyLayers(i, *state, units)) {
                for (int unit = units - 1; unit >= 0; --unit) {
                    if (units > 1)
                        table->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
                    if (unit == 0 && group.texture != 0 && m_texturing) {
                        gl->Enable(GL_TEXTURE_2D, nullptr);
                        gl->BindTexture(GL_TEXTURE_2D, group.texture);
                        // The mode is set here too: the drawing before may have left another.
                        const uint32_t mode = GLEnvMode(m_model[i].layers[0].params.envMode);
                        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<int>(mode));
                    } else {
                        gl->Disable(GL_TEXTURE_2D, nullptr);
                    }
                }
            }
            const std::array<float, 3>& colour = m_model[i].colour;
            gl->Color4f(colour[0], colour[1], colour[2], translucent ? group.opacity : 1.0f);
            DrawGroup(i);
            ++drawn;
        }
    }
    if (m_highlightedSurface >= 0)
        DrawHighlight(units);
    for (int unit = units - 1; unit >= 1; --unit) {
        table->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    if (units > 1)
        table->ActiveTexture(GL_TEXTURE0);
    UnbindTexCoordUnits(units);
    gl->PopAttrib();
    Unbind();
    return drawn;
}

int32_t C3DObjectVBO::DrawAtFrame(int32_t frame, int32_t field, int32_t reserved)
{
    if (!m_stateSource)
        return -1;
    return Draw(m_stateSource->GetAnimationStateAt(frame, field), reserved);
}

namespace {

// A count of the record: 32-bit, or 16-bit in the old layout.
uint32_t ReadRecordCount(CArchive& ar, bool shortCounts)
{
    if (shortCounts) {
        uint16_t count = 0;
        ar >> count;
        return count;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badSchema);
    return static_cast<uint32_t>(count);
}

// Groups beyond this many are not a model this program wrote.
constexpr uint32_t kMaxStoredGroups = 1u << 20;

} // namespace

void C3DObjectVBO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        uint32_t flags = 0;
        flags |= m_loaded ? kRecordLoaded : 0;
        flags |= m_stripWanted ? kRecordStripWanted : 0;
        flags |= m_stripped ? kRecordStripped : 0;
        ar << kRecordVersion << flags;
        ar << static_cast<int32_t>(Groups().size());
        for (const orvia::VboGroup& group : Groups())
            ar << group.surface << static_cast<int32_t>(group.indices.size());
        ar << static_cast<int32_t>(Vertices().size());
        return;
    }

    int32_t version = 0;
    uint32_t flags = 0;
    ar >> version >> flags;
    if (version != kRecordVersion || (flags & ~(kRecordLoaded | kRecordStripWanted | kRecordStripped)) != 0)
        throw CArchiveException(CArchiveException::badSchema);
    // The counts are read one by one and compared, never used to allocate.
    const uint32_t groupCount = ReadRecordCount(ar, m_shortCounts);
    if (groupCount > kMaxStoredGroups)
        throw CArchiveException(CArchiveException::badSchema);
    std::vector<std::pair<int32_t, uint32_t>> stored;
    for (uint32_t i = 0; i < groupCount; ++i) {
        int32_t surface = 0;
        ar >> surface;
        const uint32_t indexCount = ReadRecordCount(ar, m_shortCounts);
        stored.emplace_back(surface, indexCount);
    }
    const uint32_t vertexCount = ReadRecordCount(ar, m_shortCounts);

    m_stripWanted = (flags & kRecordStripWanted) != 0;
    m_lastLoadResult = orvia::kVboOk;
    if (flags & kRecordLoaded) {
        m_lastLoadResult = Load(0);
        if (m_lastLoadResult == orvia::kVboOk && (flags & kRecordStripped) && !m_stripped)
            Stripify();
    }
    bool matches = Groups().size() == stored.size() && Vertices().size() == vertexCount;
    for (size_t i = 0; matches && i < stored.size(); ++i)
        matches = Groups()[i].surface == stored[i].first && Groups()[i].indices.size() == stored[i].second;
    m_storedLayoutMatches = matches || !(flags & kRecordLoaded);
}
