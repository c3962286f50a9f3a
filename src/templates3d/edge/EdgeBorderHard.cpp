// C3DEdgeBorder: the hard edge (Steps 0). Around the template's glyph
// drawing (stage 0 before, stage 1 after) the ring every glyph builds
// around its outline at the edge's Strength is drawn textured with the
// four-corner gradient: filled as triangle strips, then its outer line
// smoothed. With stencil edges the fill and outline count coverage first
// and a colourless pass takes it back, so overlapping rings draw once.

#include "templates3d/edge/EdgeBorder.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/edge/EdgeBorderSupport.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <algorithm>

using namespace orvia::edge;

namespace {

constexpr uint32_t kFillPass = 0x1;
constexpr uint32_t kOutlinePass = 0x2;
constexpr uint32_t kBothPasses = kFillPass | kOutlinePass;
constexpr float kOutlineLift = -1.0e-7f;
constexpr float kAmbient = 217.0f / 255.0f;
constexpr GLfloat kAmbientColour[4] = {kAmbient, kAmbient, kAmbient, 1.0f};
constexpr GLfloat kSpecularColour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr GLfloat kShininess = 64.0f;


bool IsTextured(const CCharacterPrimitive& glyph)
{
    for (int32_t surface = 1; surface <= glyph.GetSurfaceCount(); ++surface) {
        if (glyph.GetTextureHandle(surface, 0) != 0)
            return true;
    }
    return false;
}

void SetMaterial(float alpha)
{
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, alpha};
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbientColour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecularColour);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
}

} // namespace

void C3DEdgeBorder::RenderStage(int32_t stage)
{
    EnsureInitialized();
    const bool play = ScenePlays(m_target);
    const float z = m_offset[2];
    if ((play && stage == 0) || (!play && ((stage == 0 && z <= 0.0f) || (stage == 1 && z > 0.0f))))
        RenderHardEdge();
}

int32_t C3DEdgeBorder::EdgeDepthRank() const
{
    if (!m_owner)
        return 1;
    const int32_t count = m_owner->GetEffectCount();
    for (int32_t i = 0; i < count; ++i) {
        if (m_owner->GetEffectAt(i) == this)
            return count + 1 - (i + 1);
    }
    return 1;
}

void C3DEdgeBorder::RenderHardEdge()
{
    EdgeBorderGpu& gpu = *m_gpu;
    auto* templ = dynamic_cast<C3DTemplate*>(m_target);
    if (m_steps != 0 || gpu.rendering || !m_enabled || !templ || !templ->GetSceneGraph() || !templ->HasFlatBox())
        return;
    if (!gpu.target || !gpu.target->IsOnCurrentContext())
        CreateRenderTarget(false);
    if (!gpu.target || PickingPass())
        return;
    const int32_t frame = templ->GetCurrentFrame();
    const int32_t field = templ->GetCurrentField();

    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    const std::array<float, 16> colours = GetColourValues();
    if (EdgeParamsHaveChanged(colours) && gpu.target->Bind(GL_FRAMEBUFFER)) {
        LoadHardEdgeTexture(colours);
        gpu.target->Unbind();
    }
    glPopAttrib();
    const bool stencil = templ->StencilEdgesAllowed();

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gpu.target->GetAttachmentTexture(kHardGradientAttachment));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    // A template in vertex-buffer mode draws from the effect's own buffers;
    // any other walks its glyphs: on air through the text manager those of
    // its render units (under the manager's lock), else its glyph nodes.
    const bool buffers = templ->IsVertexBufferMode();
    C3DTextMgr* manager = !buffers && templ->UseTextManager() ? templ->GetTextManager() : nullptr;
    // The edge is cut where the template's frame cuts its glyphs.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    CNode* node = templ->GetOwnerNode();
    if (CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr)
        templ->Transform(state, frame, field, true, true, true, true);
    const bool clipped = templ->EnableEdgeClipPlanes();
    glPopMatrix();
    if (manager)
        manager->Lock();
    if (buffers || manager || !templ->UseTextManager()) {
        auto walk = [&](uint32_t passes, bool withStencil) {
            if (buffers)
                DrawEdgeBuffers(*templ, passes, withStencil);
            else if (manager)
                TraverseRenderUnits(*templ, *manager, frame, field, passes, withStencil);
            else
                TraverseTemplate(*templ, frame, field, passes, withStencil);
        };
        if (stencil) {
            walk(kFillPass, true);
            walk(kOutlinePass, true);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            walk(kBothPasses, true);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            walk(kBothPasses, false);
        }
    }
    if (manager)
        manager->Unlock();
    if (clipped)
        templ->DisableEdgeClipPlanes();
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glPopAttrib();
    ++gpu.counters.hardEdgeDraws;
}

void C3DEdgeBorder::BeginGlyphWalk(uint32_t passes, bool stencil)
{
    if (!stencil)
        return;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_GREATER, 1, 0x81);
    if (passes == kBothPasses)
        glStencilOp(GL_DECR, GL_KEEP, GL_KEEP);
    else
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

void C3DEdgeBorder::TraverseTemplate(C3DTemplate& templ, int32_t frame, int32_t field, uint32_t passes,
                                     bool stencil)
{
    CNode* node = templ.GetOwnerNode();
    if (!node)
        return;
    GlyphWalk walk{templ.GetCumulativeOpacity(node, nullptr), frame, field, passes};
    BeginGlyphWalk(passes, stencil);
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        if (auto* glyph = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive()))
            DrawGlyphRing(walk, *child, *glyph);
    }
    if (stencil)
        glDisable(GL_STENCIL_TEST);
    if (walk.changed)
        templ.UpdateBoundingBox();
}

void C3DEdgeBorder::TraverseRenderUnits(C3DTemplate& templ, C3DTextMgr& manager, int32_t frame, int32_t field,
                                        uint32_t passes, bool stencil)
{
    CNode* node = templ.GetOwnerNode();
    if (!node)
        return;
    GlyphWalk walk{templ.GetCumulativeOpacity(node, nullptr), frame, field, passes};
    BeginGlyphWalk(passes, stencil);
    // Each unit's glyphs where the unit draws them: the template's transform
    // moves them by the unit's position, as the manager's draw does.
    for (int32_t i = 0; i < manager.GetRenderUnitCount(); ++i) {
        const ThreeDRenderUnit* unit = manager.GetRenderUnit(i);
        if (!unit)
            continue;
        // A type-on that has not started yet shows nothing, nor what follows.
        if (unit->m_pTypeOn && unit->m_pTypeOn->startFrame == TypeOnState::kUnsetFrame)
            break;
        if (!unit->m_bVisible)
            continue;
        templ.SetDrawingUnitOffset(unit->m_ptPos[0], unit->m_ptPos[1]);
        for (CCharacterPrimitive* glyph : unit->Characters()) {
            CNode* owner = glyph ? glyph->GetOwnerNode() : nullptr;
            if (owner)
                DrawGlyphRing(walk, *owner, *glyph);
        }
        templ.ClearDrawingUnitOffset();
    }
    if (stencil)
        glDisable(GL_STENCIL_TEST);
    if (walk.changed)
        templ.UpdateBoundingBox();
}

void C3DEdgeBorder::DrawGlyphRing(GlyphWalk& walk, CNode& node, CCharacterPrimitive& glyph)
{
    EdgeBorderGpu& gpu = *m_gpu;
    const int32_t frame = walk.frame;
    const int32_t field = walk.field;
    const uint32_t passes = walk.passes;
    C3DTextVBO* buffer = glyph.GetVertexBuffer();
    if (glyph.IsBlankGlyph() || !buffer || buffer->FaceTriangleCount() <= 0)
        return;
    CAnimationState* state = node.GetAnimationState(frame, field);
    const auto alpha = static_cast<float>(walk.opacity * glyph.GetVisibility());
    if (!state || alpha <= 0.0f)
        return;
    if (alpha != walk.lastAlpha) {
        SetMaterial(alpha);
        walk.lastAlpha = alpha;
    }
    const float depth = static_cast<float>(EdgeDepthRank()) * kEdgeDepthStep + m_offset[2];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(m_offset[0], m_offset[1], depth);
    // The glyph's transform with its template's (ancestors first).
    glyph.Transform(state, frame, field, true, true, true, true);
    const auto s = static_cast<float>(glyph.CharacterObject().GetScaleValue(true));
    glScalef(s, s, 1.0f);
    buffer->PrepareGlyph(&glyph.CharacterObject());
    walk.changed = glyph.BuildEdgeRing(m_strength, m_textureFlags, m_fixObtuseAngle, m_threshold, false) || walk.changed;
    const orvia::EdgeRingData& ring = glyph.GetEdgeRing();
    if (ring.strips.empty() || ring.vertices.empty() || ring.ringTexCoords.size() * 3 < ring.vertices.size() * 2) {
        glPopMatrix();
        return;
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const int32_t vertexCount = ring.ringVertexCount;
    // A moved, translucent or textured edge shows through the glyph: its
    // face is filled behind the glyph with the gradient too.
    const bool moved = m_offset[0] != 0.0f || m_offset[1] != 0.0f || m_offset[2] != 0.0f;
    const size_t faceVertices = std::min(ring.faceVertices.size() / 3, ring.faceTexCoords.size() / 2);
    if ((passes & kFillPass) != 0 && faceVertices > 0 && (moved || alpha != 1.0f || IsTextured(glyph))) {
        glVertexPointer(3, GL_FLOAT, 0, ring.faceVertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, ring.faceTexCoords.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(faceVertices));
    }
    if ((passes & kFillPass) != 0) {
        for (const orvia::EdgeRingStrip& strip : ring.strips) {
            if (strip.firstVertex < 0 || strip.vertexCount <= 0 || strip.firstVertex + strip.vertexCount > vertexCount)
                continue;
            glVertexPointer(3, GL_FLOAT, 0, ring.vertices.data() + static_cast<size_t>(strip.firstVertex) * 3);
            glTexCoordPointer(2, GL_FLOAT, 0, ring.ringTexCoords.data() + static_cast<size_t>(strip.firstVertex) * 2);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, strip.vertexCount);
        }
    }
    glEnable(GL_CULL_FACE);
    if ((passes & kOutlinePass) != 0) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, kOutlineLift);
        glDepthMask(GL_FALSE);
        glEnable(GL_LINE_SMOOTH);
        for (const orvia::EdgeRingStrip& strip : ring.strips) {
            if (strip.firstVertex < 0 || strip.vertexCount < 2 || strip.firstVertex + strip.vertexCount > vertexCount)
                continue;
            // The outer vertex of each pair.
            glVertexPointer(3, GL_FLOAT, 24, ring.vertices.data() + static_cast<size_t>(strip.firstVertex + 1) * 3);
            glTexCoordPointer(2, GL_FLOAT, 16,
                              ring.ringTexCoords.data() + static_cast<size_t>(strip.firstVertex + 1) * 2);
            glDrawArrays(GL_LINE_STRIP, 0, strip.vertexCount / 2);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_LINE_SMOOTH);
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();
    ++gpu.counters.glyphRingsDrawn;
}


namespace orvia::edge {

void EdgeBorderGpu::FreeEdgeBuffers()
{
    strips.clear();
    if ((stripBuffer != 0 || triangleBuffer != 0) && orvia::EglContext::Current()) {
        const GLuint names[2] = {stripBuffer, triangleBuffer};
        DeleteGLBuffers(2, names);
    }
    stripBuffer = 0;
    triangleBuffer = 0;
    builtStrength = -1.0f;
}

} // namespace orvia::edge
