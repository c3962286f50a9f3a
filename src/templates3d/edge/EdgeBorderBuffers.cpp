// C3DEdgeBorder: the hard edge of a template in vertex-buffer mode, drawn
// from two static buffers of its own: every glyph's ring (as triangle
// strips) and its face triangles, placed at the glyph's position and scale,
// interleaved as texture coordinate and position (20 bytes a vertex). The
// buffers are built again when Strength or the image's flip changes.

#include "templates3d/edge/EdgeBorder.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/edge/EdgeBorderSupport.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <exception>

using namespace orvia::edge;

namespace {

constexpr int32_t kFloatsPerVertex = 5;
constexpr GLsizei kVertexBytes = kFloatsPerVertex * sizeof(float);
constexpr GLsizei kOutlineStride = 2 * kVertexBytes;
constexpr float kUnitSnap = 1.1920929e-07f; // 2^-23
constexpr float kTemplateDepth = -2.0f;

// The ring or face texture coordinates through the glyph's second block
// texture transform (scale x, y, offset x, y).
void Place(const std::array<float, 8>& block, const float* tex, const float* point, float s, float x, float y,
           float* out)
{
    const bool identity = block[4] == 1.0f && block[5] == 1.0f && block[6] == 0.0f && block[7] == 0.0f;
    out[0] = identity ? tex[0] : SnapUnit(tex[0] * block[4] + block[6]);
    out[1] = identity ? tex[1] : SnapUnit(tex[1] * block[5] + block[7]);
    out[2] = point[0] * s + x;
    out[3] = point[1] * s + y;
    out[4] = point[2];
}

} // namespace

namespace orvia::edge {

float SnapUnit(float value)
{
    if (value > -kUnitSnap && value < kUnitSnap)
        return 0.0f;
    if (value > 1.0f - kUnitSnap && value < 1.0f + kUnitSnap)
        return 1.0f;
    return value;
}

} // namespace orvia::edge

void C3DEdgeBorder::RebuildEdgeBuffers(C3DTemplate& templ)
{
    EdgeBorderGpu& gpu = *m_gpu;
    C3DTextMgr* manager = templ.GetTextManager();
    const bool units = templ.UseTextManager();
    if (m_steps != 0 || !templ.HasFlatBox() || (units && !manager)) {
        gpu.FreeEdgeBuffers();
        return;
    }
    if (units) {
        manager->Lock();
        BuildEdgeBuffers(templ, UnitGlyphs(*manager, &gpu.unitSerials));
        manager->Unlock();
    } else {
        BuildEdgeBuffers(templ, TemplateGlyphs(templ));
        gpu.unitSerials.clear();
    }
    gpu.builtStrength = m_strength;
    gpu.builtFlags = m_textureFlags;
}

std::vector<EdgeGlyph> C3DEdgeBorder::TemplateGlyphs(C3DTemplate& templ)
{
    std::vector<EdgeGlyph> glyphs;
    CNode* node = templ.GetOwnerNode();
    for (CNode* child = node ? node->GetNextChild(nullptr) : nullptr; child; child = node->GetNextChild(child)) {
        if (auto* glyph = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive()))
            glyphs.push_back({glyph, child, nullptr});
    }
    return glyphs;
}

std::vector<EdgeGlyph> C3DEdgeBorder::UnitGlyphs(C3DTextMgr& manager, std::vector<uint64_t>* serials)
{
    std::vector<EdgeGlyph> glyphs;
    serials->clear();
    for (int32_t i = 0; i < manager.GetRenderUnitCount(); ++i) {
        const ThreeDRenderUnit* unit = manager.GetRenderUnit(i);
        if (!unit)
            continue;
        serials->push_back(unit->GetSerial());
        for (CCharacterPrimitive* glyph : unit->Characters()) {
            if (glyph)
                glyphs.push_back({glyph, glyph->GetOwnerNode(), unit});
        }
    }
    return glyphs;
}

bool C3DEdgeBorder::UnitsChanged(C3DTemplate& templ) const
{
    C3DTextMgr* manager = templ.UseTextManager() ? templ.GetTextManager() : nullptr;
    if (!manager)
        return !m_gpu->unitSerials.empty();
    std::vector<uint64_t> serials;
    for (int32_t i = 0; i < manager->GetRenderUnitCount(); ++i) {
        if (const ThreeDRenderUnit* unit = manager->GetRenderUnit(i))
            serials.push_back(unit->GetSerial());
    }
    return serials != m_gpu->unitSerials;
}

void C3DEdgeBorder::BuildEdgeBuffers(C3DTemplate& templ, const std::vector<EdgeGlyph>& candidates)
{
    (void)templ;
    EdgeBorderGpu& gpu = *m_gpu;
    gpu.strips.clear();
    std::vector<EdgeGlyph> glyphs;
    size_t stripFloats = 0;
    size_t triangleFloats = 0;
    for (const EdgeGlyph& candidate : candidates) {
        CCharacterPrimitive* glyph = candidate.character;
        C3DTextVBO* buffer = glyph->GetVertexBuffer();
        if (!glyph->IsVisible() || !buffer || glyph->IsBlankGlyph() || !candidate.node)
            continue;
        buffer->PrepareGlyph(&glyph->CharacterObject());
        glyph->BuildEdgeRing(m_strength, m_textureFlags, m_fixObtuseAngle, m_threshold, false);
        const orvia::EdgeRingData& ring = glyph->GetEdgeRing();
        if (ring.strips.empty() || ring.ringVertexCount <= 0)
            continue;
        // The arrays are sized by what the ring holds, never by a count alone.
        stripFloats += static_cast<size_t>(ring.vertices.size() / 3) * kFloatsPerVertex;
        triangleFloats += static_cast<size_t>(ring.faceVertices.size() / 3) * kFloatsPerVertex;
        glyphs.push_back(candidate);
    }
    gpu.counters.bufferGlyphs = static_cast<int32_t>(glyphs.size());
    std::vector<float> strips;
    std::vector<float> triangles;
    if (!AllocEdgeArrays(strips, stripFloats, triangles, triangleFloats))
        return;
    int32_t stripAt = 0;
    int32_t triangleAt = 0;
    for (const EdgeGlyph& g : glyphs) {
        const orvia::EdgeRingData& ring = g.character->GetEdgeRing();
        float x = 0.0f, y = 0.0f;
        CTransformation* transformation = g.node->GetActiveTransformation();
        if (CAnimationState* state = g.node->GetAnimationState(transformation ? transformation->GetStart() : 0, 0)) {
            x = static_cast<float>(state->GetAttribute(orvia::attr::XPosition, true));
            y = static_cast<float>(state->GetAttribute(orvia::attr::YPosition, true));
        }
        const auto s = static_cast<float>(g.character->CharacterObject().GetScaleValue(true));
        const std::array<float, 8>& block = g.character->GetBlockTextureTransform();
        const size_t ringVertices = ring.vertices.size() / 3;
        for (size_t v = 0; v < ringVertices && (v + 1) * 2 <= ring.ringTexCoords.size(); ++v)
            Place(block, &ring.ringTexCoords[v * 2], &ring.vertices[v * 3], s, x, y,
                  &strips[(static_cast<size_t>(stripAt) + v) * kFloatsPerVertex]);
        const size_t faceVertices = ring.faceVertices.size() / 3;
        for (size_t v = 0; v < faceVertices && (v + 1) * 2 <= ring.faceTexCoords.size(); ++v)
            Place(block, &ring.faceTexCoords[v * 2], &ring.faceVertices[v * 3], s, x, y,
                  &triangles[(static_cast<size_t>(triangleAt) + v) * kFloatsPerVertex]);
        for (const orvia::EdgeRingStrip& strip : ring.strips) {
            if (strip.firstVertex < 0 || strip.vertexCount <= 0
                || static_cast<size_t>(strip.firstVertex + strip.vertexCount) > ringVertices)
                continue;
            gpu.strips.push_back({stripAt + strip.firstVertex, strip.vertexCount, triangleAt,
                                  static_cast<int32_t>(faceVertices), g.unit,
                                  static_cast<float>(g.character->GetVisibility())});
        }
        stripAt += static_cast<int32_t>(ringVertices);
        triangleAt += static_cast<int32_t>(faceVertices);
    }
    UploadEdgeBuffers(strips, triangles);
    ++gpu.counters.bufferBuilds;
}

bool C3DEdgeBorder::AllocEdgeArrays(std::vector<float>& strips, size_t stripFloats, std::vector<float>& triangles,
                                    size_t triangleFloats)
{
    try {
        strips.assign(stripFloats, 0.0f);
        triangles.assign(triangleFloats, 0.0f);
        return true;
    } catch (const std::exception&) { // no memory, or a size beyond what a vector holds
        strips = {};
        triangles = {};
    }
    // On a playout thread nobody may be asked: the failure is logged and
    // the operator told through the prompt service, which does not wait.
    CNode* node = GetOwnerNode();
    const QString text = QStringLiteral("Error creating VBO for edge of \"%1\"\n%2")
                             .arg(node ? QString::fromStdString(node->GetName()) : QStringLiteral("????"),
                                  QStringLiteral("Not enough memory is available to process this command."));
    CLogger::Instance().Log(7, "EdgeBorder", "%s", text.toUtf8().constData());
    orvia::PromptRequest request;
    request.text = text;
    orvia::ServiceOrDefault<orvia::PromptService>().Open(request);
    return false;
}

bool C3DEdgeBorder::UploadEdgeBuffers(const std::vector<float>& strips, const std::vector<float>& triangles)
{
    EdgeBorderGpu& gpu = *m_gpu;
    const auto genBuffers = orvia::ProcessGL().GenBuffers;
    const auto bindBuffer = orvia::ProcessGL().BindBuffer;
    const auto bufferData = orvia::ProcessGL().BufferData;
    if (!genBuffers || !bindBuffer || !bufferData)
        return false;
    auto upload = [&](GLuint& name, const std::vector<float>& data) {
        if (name == 0)
            genBuffers(1, &name);
        bindBuffer(GL_ARRAY_BUFFER, name);
        bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                   data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
    };
    upload(gpu.triangleBuffer, triangles);
    upload(gpu.stripBuffer, strips);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void C3DEdgeBorder::DrawEdgeBuffers(C3DTemplate& templ, uint32_t passes, bool stencil)
{
    EdgeBorderGpu& gpu = *m_gpu;
    // Built again for a new Strength or flip, and on air whenever the units
    // change (a record never points at a retired unit).
    if (m_strength != gpu.builtStrength || m_textureFlags != gpu.builtFlags || gpu.stripBuffer == 0
        || UnitsChanged(templ))
        RebuildEdgeBuffers(templ);
    const auto bindBuffer = orvia::ProcessGL().BindBuffer;
    if (gpu.strips.empty() || !bindBuffer)
        return;
    const float factor =
        m_blendParentAlpha ? static_cast<float>(templ.GetCumulativeOpacity(templ.GetOwnerNode(), nullptr)) : 1.0f;
    if (factor <= 0.0f)
        return;
    if (stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_GREATER, 1, 0x81);
        if (passes == 0x3)
            glStencilOp(GL_DECR, GL_KEEP, GL_KEEP);
        else
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    }
    glColor4f(1.0f, 1.0f, 1.0f, factor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    auto pointers = [&](GLuint buffer) {
        bindBuffer(GL_ARRAY_BUFFER, buffer);
        glTexCoordPointer(2, GL_FLOAT, kVertexBytes, nullptr);
        glVertexPointer(3, GL_FLOAT, kVertexBytes, reinterpret_cast<const void*>(2 * sizeof(float)));
    };
    pointers(gpu.stripBuffer);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The buffers hold the glyphs where they lie in their template.
    CNode* node = templ.GetOwnerNode();
    const int32_t frame = templ.GetCurrentFrame();
    const int32_t field = templ.GetCurrentField();
    if (CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr)
        templ.Transform(state, frame, field, true, true, true, true);
    glTranslatef(0.0f, 0.0f, kTemplateDepth);
    glTranslatef(m_offset[0], m_offset[1], static_cast<float>(EdgeDepthRank()) * kEdgeDepthStep + m_offset[2]);
    const bool offset = m_offset[0] != 0.0f || m_offset[1] != 0.0f || m_offset[2] != 0.0f;
    float lastAlpha = -1.0f;
    // A unit's glyphs move and scale with it; a hidden unit draws nothing.
    auto enterUnit = [](const StripRecord& record) {
        if (!record.unit)
            return true;
        if ((record.unit->m_nFlags & ThreeDRenderUnit::kShown) == 0 || !record.unit->m_bVisible)
            return false;
        glPushMatrix();
        glScalef(static_cast<float>(record.unit->m_dScaleX), static_cast<float>(record.unit->m_dScaleY), 1.0f);
        glTranslatef(static_cast<float>(record.unit->m_ptPos[0]), static_cast<float>(record.unit->m_ptPos[1]), 0.0f);
        return true;
    };
    auto leaveUnit = [](const StripRecord& record) {
        if (record.unit)
            glPopMatrix();
    };
    auto colour = [&](const StripRecord& record) {
        const float a = record.alpha * factor;
        if (a != lastAlpha)
            glColor4f(1.0f, 1.0f, 1.0f, a);
        lastAlpha = a;
        return a;
    };
    glDisable(GL_CULL_FACE);
    if ((passes & 0x1) != 0) {
        int32_t backdropAt = -1;
        for (const StripRecord& record : gpu.strips) {
            if (record.stripCount <= 0 || !enterUnit(record))
                continue;
            const float a = colour(record);
            // The face behind a moved or translucent ring, once a glyph.
            if ((offset || a != 1.0f) && record.triangleCount > 0 && record.triangleFirst != backdropAt) {
                pointers(gpu.triangleBuffer);
                glDrawArrays(GL_TRIANGLES, record.triangleFirst, record.triangleCount);
                pointers(gpu.stripBuffer);
                backdropAt = record.triangleFirst;
            }
            glDrawArrays(GL_TRIANGLE_STRIP, record.stripFirst, record.stripCount);
            leaveUnit(record);
        }
    }
    glEnable(GL_CULL_FACE);
    if ((passes & 0x2) != 0) {
        glEnable(GL_LINE_SMOOTH);
        glDepthMask(GL_FALSE);
        for (const StripRecord& record : gpu.strips) {
            if (!enterUnit(record))
                continue;
            colour(record);
            // Every second vertex: the ring's outer line.
            const size_t first = static_cast<size_t>(record.stripFirst) + 1;
            glTexCoordPointer(2, GL_FLOAT, kOutlineStride, reinterpret_cast<const void*>(first * kVertexBytes));
            glVertexPointer(3, GL_FLOAT, kOutlineStride,
                            reinterpret_cast<const void*>(first * kVertexBytes + 2 * sizeof(float)));
            glDrawArrays(GL_LINE_STRIP, 0, record.stripCount / 2);
            leaveUnit(record);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_LINE_SMOOTH);
    }
    glPopMatrix();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    if (stencil)
        glDisable(GL_STENCIL_TEST);
    ++gpu.counters.bufferDraws;
}
