// CCharacterPrimitive: font data, the glyph's mesh through the extrusion
// engine, the vertex buffer (the character's own or the glyph font cache's
// shared one), the extents that layout and clipping read, and the ring
// around the glyph that the 3D edge effect draws.

#include "templates3d/characters/CharacterPrimitive.h"

#include "platform/timer/PrecisionTimer.h"
#include "core/types/FontData.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "render/3DTextVBO.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/GlyphSource.h"
#include "templates3d/characters/extrusion/ExtrusionCache.h"
#include "templates3d/characters/extrusion/GlyphExtruder.h"
#include "templates3d/template/Template3D.h"
#include "text/fonts/GlyphBufferCache.h"
#include "text/fonts/GlyphBufferEntry.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "text/richtext/RichTextRun.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

namespace {

constexpr float kEdgePadding = 0.02f;
constexpr uint32_t kFlipTextureBit = 0x2;
constexpr uint32_t kPackedTag = 0x3;

// A mesh measure kept as a float: one that a float cannot hold (the height of
// a scale no mesh is built for) is 0, which a stored record reads back.
float MeshMeasure(double value)
{
    const auto measure = static_cast<float>(value);
    return std::isfinite(measure) ? measure : 0.0f;
}

// The process's default font data: the font last given to any character,
// used by characters made without one. It holds one reference of the glyph
// font cache while the cache knows the record.
class DefaultFont
{
public:
    // The file's one DefaultFont when none is installed
    // (orvia::ServiceOrDefault<DefaultFont>()), destroyed at exit.
    static std::unique_ptr<DefaultFont> MakeProcessDefault() { return std::make_unique<DefaultFont>(); }
    CFontData* Get()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_font;
    }
    void Set(CFontData* font)
    {
        CFontData* released = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (font == m_font)
                return;
            released = m_referenced ? m_font : nullptr;
            m_font = font;
            m_referenced = font && orvia::ServiceOrDefault<CGlyphFontCache>().AddFontDataReference(font);
        }
        if (released)
            ReleaseCachedFont(released);
    }

private:
    std::mutex m_lock;   // guards m_font and m_referenced
    CFontData* m_font = nullptr;
    bool m_referenced = false;
};

// A timer for the operation's timed log lines, while logging is on.
class OperationTimer
{
public:
    OperationTimer()
    {
        if (CLogger::Instance().IsEnabled()) {
            m_previous = CLogger::SetThreadTimer(&m_timer);
            m_timer.Start();
            m_running = true;
        }
    }
    ~OperationTimer()
    {
        if (m_running)
            CLogger::SetThreadTimer(m_previous);
    }
    OperationTimer(const OperationTimer&) = delete;
    OperationTimer& operator=(const OperationTimer&) = delete;

private:
    CPrecisionTimer m_timer;
    CPrecisionTimer* m_previous = nullptr;
    bool m_running = false;
};

// The glyph a packed reference names in the paragraph (line, run, glyph).
CRichTextGlyph* GlyphOfReference(CRichTextPara& para, uint32_t reference)
{
    if ((reference & kPackedTag) != kPackedTag)
        return nullptr;
    const uint32_t packed = reference;
    CRichTextLine* line = para.GetLine(static_cast<int32_t>(packed >> 22));
    CRichTextRun* run = line ? line->GetRun(static_cast<int32_t>((packed >> 12) & 0x3FF)) : nullptr;
    return run ? run->GetGlyph(static_cast<int32_t>((packed >> 2) & 0x3FF)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Font data

void CCharacterPrimitive::AdoptFontData(CFontData* font)
{
    CFontData* old = m_CharObject.GetFontData();
    if (font != old) {
        const bool oldReferenced = m_fontReferenced;
        m_fontReferenced = font && orvia::ServiceOrDefault<CGlyphFontCache>().AddFontDataReference(font);
        m_CharObject.SetFontData(font);
        if (oldReferenced)
            ReleaseCachedFont(old);
    }
    if (font)
        orvia::ServiceOrDefault<DefaultFont>().Set(font);
}

void CCharacterPrimitive::SetFontData(CFontData* font)
{
    AdoptFontData(font);
    RebuildGeometry();
}

void CCharacterPrimitive::SetFontDataPtr(CFontData* font)
{
    CFontData* old = m_CharObject.GetFontData();
    if (font != old) {
        const bool oldReferenced = m_fontReferenced;
        m_fontReferenced = font && orvia::ServiceOrDefault<CGlyphFontCache>().AddFontDataReference(font);
        m_CharObject.SetFontDataPtr(font);
        if (oldReferenced)
            ReleaseCachedFont(old);
    }
    if (font)
        orvia::ServiceOrDefault<DefaultFont>().Set(font);
}

CFontData* CCharacterPrimitive::GetDefaultFontData()
{
    return orvia::ServiceOrDefault<DefaultFont>().Get();
}

void CCharacterPrimitive::ClearDefaultFontData()
{
    orvia::ServiceOrDefault<DefaultFont>().Set(nullptr);
}

bool CCharacterPrimitive::IsPlaceholderGlyph() const
{
    return orvia::GlyphSource::IsPlaceholder(m_CharObject.GetFontData(), m_nCharCode);
}

bool CCharacterPrimitive::BuildGlyphMesh()
{
    m_glyphIndex = orvia::GlyphSource::GlyphIndex(m_CharObject, m_nCharCode);
    const CVector scale = m_CharObject.GetScale();
    orvia::extrusion::ExtrusionSettings settings;
    settings.cornerStyle = m_CharObject.GetCornerStyle();
    settings.cornerLocation = m_CharObject.GetCornerLocation();
    settings.cornerDepth = m_CharObject.GetCornerDepth() * (m_CharObject.ShouldScaleCorners() ? std::fabs(scale.y) : 1.0);
    settings.smoothness = m_CharObject.GetCurveSmoothness();
    settings.depth = scale.z;
    settings.scaleX = scale.x;
    settings.scaleY = scale.y;
    // A glyph extruded before with these settings is copied.
    orvia::extrusion::ExtrusionCache& extruded = orvia::ServiceOrDefault<orvia::extrusion::ExtrusionCache>();
    const std::shared_ptr<const orvia::GlyphOutline> shared = orvia::GlyphSource::CachedOutline(m_CharObject, m_nCharCode);
    if (const std::shared_ptr<const orvia::extrusion::ExtrusionResult> cached = extruded.Find(shared, settings)) {
        TakeExtrusion(*cached);
        return true;
    }
    const std::optional<orvia::GlyphOutline> outline =
        shared ? std::optional<orvia::GlyphOutline>(*shared) : orvia::GlyphSource::Find(m_CharObject, m_nCharCode);
    if (!outline) {
        m_CharObject.GetTriangles()->RemoveAll();
        m_CharObject.GetVerticies()->RemoveAll();
        m_CharObject.GetNormals()->RemoveAll();
        CLogger::Instance().Log(3, "Primitive Load", "No glyph outline for char %d (glyph %d)", m_nCharCode,
                                m_nGlyphId);
        return false;
    }
    auto result = std::make_shared<orvia::extrusion::ExtrusionResult>();
    std::string why;
    const bool built = orvia::extrusion::GlyphExtruder::Extrude(*outline, settings, result.get(), &why);
    TakeExtrusion(*result);
    if (!built)
        CLogger::Instance().Log(7, "Primitive Load", "3D char %d (glyph %d) not extruded: %s", m_nCharCode,
                                m_nGlyphId, why.c_str());
    else
        extruded.Store(shared, settings, std::move(result));
    return built;
}

void CCharacterPrimitive::TakeExtrusion(const orvia::extrusion::ExtrusionResult& result)
{
    orvia::extrusion::GlyphExtruder::Store(result.mesh, &m_CharObject);
    m_CharObject.SetAdvance(MeshMeasure(result.advance), MeshMeasure(m_CharObject.GetScale().y));
    m_CharObject.SetMaximumCornerDepth(MeshMeasure(result.maximumCornerDepth));
    m_CharObject.ClearGeometryInvalid();
}

// ---------------------------------------------------------------------------
// Vertex buffers

uint32_t CCharacterPrimitive::GlyphId() const
{
    return m_glyphIndex;
}

std::unique_ptr<C3DTextVBO> CCharacterPrimitive::CreateVertexBuffer()
{
    auto buffer = std::make_unique<C3DTextVBO>(this);
    if (buffer->Load(&m_CharObject, 0) < 0)
        return nullptr;
    buffer->SetOwner(this);
    return buffer;
}

bool CCharacterPrimitive::CreateOwnVertexBuffer()
{
    OperationTimer timer;
    m_ownVBO = CreateVertexBuffer();
    m_pVBO = m_ownVBO.get();
    if (m_pVBO) {
        const orvia::Box3f& box = m_pVBO->BoundingBox();
        m_bufferBox = {box.min[0], box.max[0], box.min[1], box.max[1], box.min[2], box.max[2]};
    }
    CLogger::Instance().LogTimed("Primitive Load", "VBO Created for char %d (%p)", m_nCharCode,
                                 static_cast<void*>(this));
    return m_pVBO != nullptr;
}

bool CCharacterPrimitive::AcquireVertexBuffer()
{
    m_bVboDeferred = false;
    if (m_pVBO)
        return true;
    if (m_CharObject.GetMeshElementCount() <= 0)
        return false;
    OperationTimer timer;
    if (m_CharObject.GetScale().z == 0.0 && !IsPlaceholderGlyph()) {
        orvia::GlyphBufferEntry* entry = orvia::ServiceOrDefault<CGlyphFontCache>().AcquireBuffer(m_CharObject.GetFontData(), this);
        if (entry && entry->Buffer()) {
            m_pVBO = entry->Buffer();
            m_bufferBox = entry->Box();
            CLogger::Instance().LogTimed("Primitive Load", "Got VBO from Font Manager for char %d (%p)", m_nCharCode,
                                         static_cast<void*>(this));
            return true;
        }
    }
    const bool made = CreateOwnVertexBuffer();
    CLogger::Instance().LogTimed("Primitive Load", "Created new VBO for %d (%p)", m_nCharCode,
                                 static_cast<void*>(this));
    return made;
}

void CCharacterPrimitive::RefreshVertexBuffer()
{
    if (!m_pVBO) {
        AcquireVertexBuffer();
    } else {
        m_pVBO->SetOwner(this);
        m_pVBO->Load(&m_CharObject, 0);
        const orvia::Box3f& box = m_pVBO->BoundingBox();
        if (box.valid)
            m_bufferBox = {box.min[0], box.max[0], box.min[1], box.max[1], box.min[2], box.max[2]};
    }
    if (m_pVBO)
        m_pVBO->SetOwner(this);
}

bool CCharacterPrimitive::HasSharedBuffer() const
{
    return m_pVBO && m_pVBO != m_ownVBO.get() && m_pVBO->IsShared();
}

bool CCharacterPrimitive::ReleaseCachedBuffer()
{
    if (!m_pVBO || m_pVBO == m_ownVBO.get())
        return false;
    C3DTextVBO* buffer = m_pVBO;
    m_pVBO = nullptr;
    if (orvia::ServiceOrDefault<CGlyphFontCache>().ReleaseBuffer(this))
        return true;
    if (orvia::GlyphBufferCache::VerboseLogging()) {
        const CFontData* font = m_CharObject.GetFontData();
        CLogger::Instance().Log(7, "FontCache", "Glyph %ld (%d) not found in cache! Font %s (VBO = %p)",
                                static_cast<long>(m_nGlyphId), m_nCharCode, font ? font->GetName() : "???",
                                static_cast<void*>(buffer));
    }
    return false;
}

C3DTextVBO* CCharacterPrimitive::GetDrawBuffer() const
{
    return IsLineBreak() ? nullptr : m_pVBO;
}

void CCharacterPrimitive::DropCachedIndices()
{
    orvia::ServiceOrDefault<CGlyphFontCache>().DropIndexData(this);
}

// ---------------------------------------------------------------------------
// Extents

void CCharacterPrimitive::GetAdvance(double* x, double* y) const
{
    const double scale = m_CharObject.GetScaleValue(false);
    if (x)
        *x = m_CharObject.GetAdvanceWidth() * scale;
    if (y)
        *y = m_CharObject.GetAdvanceHeight() * scale;
}

void CCharacterPrimitive::GetTwoValues(double* width, double* height)
{
    const double scale = m_CharObject.GetScaleValue(true);
    if (width)
        *width = (m_bufferBox[1] - m_bufferBox[0]) * scale;
    if (height)
        *height = (m_bufferBox[3] - m_bufferBox[2]) * scale;
}

void CCharacterPrimitive::GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1,
                                         bool transformed)
{
    const float s = static_cast<float>(m_CharObject.GetScaleValue(true));
    float box[6] = {m_bufferBox[0] * s, m_bufferBox[1] * s, m_bufferBox[2] * s,
                    m_bufferBox[3] * s, m_bufferBox[4],     m_bufferBox[5]};
    if (transformed) {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GL(ContextTypeCurrent)->GetFloatv(GL_MODELVIEW_MATRIX, m);
        float result[6] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
        for (int corner = 0; corner < 8; ++corner) {
            const float p[3] = {box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], box[(corner & 4) ? 5 : 4]};
            for (int axis = 0; axis < 3; ++axis) {
                const float v = m[axis] * p[0] + m[4 + axis] * p[1] + m[8 + axis] * p[2] + m[12 + axis];
                result[2 * axis] = std::min(result[2 * axis], v);
                result[2 * axis + 1] = std::max(result[2 * axis + 1], v);
            }
        }
        std::copy(result, result + 6, box);
    }
    float* out[6] = {x0, x1, y0, y1, z0, z1};
    for (int i = 0; i < 6; ++i) {
        if (out[i])
            *out[i] = box[i];
    }
}

void CCharacterPrimitive::GetBufferBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1,
                                       bool withEdge) const
{
    const bool ring = withEdge && !m_EdgeGeometry.strips.empty();
    const float values[6] = {ring ? m_EdgeGeometry.minimum[0] : m_bufferBox[0],
                             ring ? m_EdgeGeometry.maximum[0] : m_bufferBox[1],
                             ring ? m_EdgeGeometry.minimum[1] : m_bufferBox[2],
                             ring ? m_EdgeGeometry.maximum[1] : m_bufferBox[3],
                             m_bufferBox[4],
                             m_bufferBox[5]};
    float* out[6] = {x0, x1, y0, y1, z0, z1};
    for (int i = 0; i < 6; ++i) {
        if (out[i])
            *out[i] = values[i];
    }
}

// ---------------------------------------------------------------------------
// The effect reset: the glyph refresh

void CCharacterPrimitive::ResetEffects()
{
    CPrimitive::ResetEffects();
    C3DTemplate* owner = FindTemplate();
    if (!owner) {
        if (!m_pVBO)
            CreateOwnVertexBuffer();
        return;
    }
    // A loaded character keeps its glyph as a packed reference until the
    // template's paragraph can say which glyph it is.
    const uint32_t reference = m_glyphReference;
    CRichTextGlyph* remembered = m_bGlyphLinked ? m_pGlyph : nullptr;
    m_pGlyph = nullptr;
    m_bGlyphLinked = true;
    CRichTextPara* para = owner->GetPara();
    if (!para)
        return;
    CRichTextGlyph* glyph = remembered ? remembered : GlyphOfReference(*para, reference);
    if (!glyph)
        return;
    m_glyphReference = 0;
    m_pGlyph = glyph;
    if (CNode* node = GetOwnerNode(); node && glyph->GetNode() != node)
        glyph->SetNode(node);
    m_nGlyphId = static_cast<int32_t>(glyph->GetGlyphId() & 0xFFFF);
    m_CharObject.ClearGlyphIds();
    m_CharObject.AddGlyphId(static_cast<uint16_t>(m_nGlyphId));
    std::string bytes;
    for (uint32_t code = static_cast<uint32_t>(m_nCharCode); code != 0 && (code & 0xFF) != 0; code >>= 8)
        bytes.push_back(static_cast<char>(code & 0xFF));
    m_CharObject.SetText(bytes, CCharacterObject::kTextGlyphIdGiven);
    m_CharObject.FontSizeNewMethod(owner->TestFlag(C3DTemplate::kFontSizeNewMethod) ? 1 : 0);
    m_glyphIndex = orvia::GlyphSource::GlyphIndex(m_CharObject, m_nCharCode);
    if (!m_pVBO)
        AcquireVertexBuffer();
}

bool CCharacterPrimitive::GetStoreMatrix() const
{
    const C3DTemplate* owner = FindTemplate();
    return owner ? const_cast<C3DTemplate*>(owner)->IsAnimateElements() : true;
}

bool CCharacterPrimitive::HasEffects() const
{
    if (CPrimitive::HasEffects())
        return true;
    const CNode* node = GetOwnerNode();
    const CNode* parent = node ? node->GetParent() : nullptr;
    const CPrimitive* primitive = parent && parent != node ? parent->GetPrimitive() : nullptr;
    return primitive && primitive->HasEffects();
}

// ---------------------------------------------------------------------------
// The edge ring

bool CCharacterPrimitive::BuildEdgeRing(float strength, uint32_t textureFlags, bool fixObtuseAngle, float threshold,
                                        bool force)
{
    const C3DTemplate* owner = FindTemplate();
    const bool mode = owner && owner->TestFlag(C3DTemplate::kEdgeModeFlag);
    if (m_EdgeGeometry.strips.empty()) {
        m_bEdgeFlag = fixObtuseAngle;
        if (!m_pVBO || !m_pVBO->BuildEdgeRing(&m_EdgeGeometry, threshold, fixObtuseAngle))
            return false;
    } else if (!force && strength == m_fEdgeWidth && mode == m_bEdgeMode) {
        return false;
    }
    float minimum[2] = {FLT_MAX, FLT_MAX};
    float maximum[2] = {-FLT_MAX, -FLT_MAX};
    auto& ring = m_EdgeGeometry;
    const int32_t pairs = ring.directions.empty() || ring.vertices.empty() ? 0 : ring.PairCount();
    for (int32_t p = 0; p < pairs; ++p) {
        const float* inner = &ring.vertices[static_cast<std::size_t>(p) * 6];
        float* outer = &ring.vertices[static_cast<std::size_t>(p) * 6 + 3];
        const float* direction = &ring.directions[static_cast<std::size_t>(p) * 2];
        outer[0] = inner[0] + direction[0] * strength;
        outer[1] = inner[1] + direction[1] * strength;
        outer[2] = inner[2];
        for (int axis = 0; axis < 2; ++axis) {
            minimum[axis] = std::min(minimum[axis], outer[axis]);
            maximum[axis] = std::max(maximum[axis], outer[axis]);
        }
    }
    if (!mode) {
        for (int axis = 0; axis < 2; ++axis) {
            minimum[axis] -= kEdgePadding;
            maximum[axis] += kEdgePadding;
        }
    }
    ring.minimum[0] = minimum[0];
    ring.minimum[1] = minimum[1];
    ring.maximum[0] = maximum[0];
    ring.maximum[1] = maximum[1];
    const float width = maximum[0] - minimum[0];
    const float height = maximum[1] - minimum[1];
    const float sign = (textureFlags & kFlipTextureBit) ? -1.0f : 1.0f;
    const auto texCoord = [&](const float* point, float* out) {
        out[0] = width > 0.0f ? (point[0] - minimum[0]) / width : 0.0f;
        out[1] = height > 0.0f ? sign * (point[1] - minimum[1]) / height : 0.0f;
    };
    ring.ringTexCoords.assign(static_cast<std::size_t>(pairs) * 4, 0.0f);
    for (int32_t p = 0; p < pairs; ++p) {
        texCoord(&ring.vertices[static_cast<std::size_t>(p) * 6], &ring.ringTexCoords[static_cast<std::size_t>(p) * 4]);
        texCoord(&ring.vertices[static_cast<std::size_t>(p) * 6 + 3],
                 &ring.ringTexCoords[static_cast<std::size_t>(p) * 4 + 2]);
    }
    const std::size_t faceVertices = static_cast<std::size_t>(m_pVBO ? m_pVBO->FaceTriangleCount() : 0) * 3;
    ring.faceTexCoords.assign(faceVertices * 2, 0.0f);
    for (std::size_t v = 0; v < faceVertices && (v + 1) * 3 <= ring.faceVertices.size(); ++v)
        texCoord(&ring.faceVertices[v * 3], &ring.faceTexCoords[v * 2]);
    m_fEdgeWidth = strength;
    m_bEdgeMode = mode;
    return true;
}
