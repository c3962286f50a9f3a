// C3DTemplate: drawing from the batched vertex buffer. On air (the
// deferred path) the template draws its text manager's units from it, each
// record moved by its unit's position; in the editing views a template
// whose glyphs are not objects of their own draws its nodes from it. With
// stencil edges the fill, the outline and then both again without colour
// writes are drawn, so that overlapping glyphs keep clean edges.

#include "templates3d/template/Template3D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "scene/ports/StereoOutputRole.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int32_t kRecordTextureUnits = 4;
constexpr int32_t kFrameClipPlanes = 4;
constexpr int32_t kEdgeStencilReference = 1;
constexpr uint32_t kEdgeStencilMask = 0x81;
constexpr float kRecordMaxShininess = 128.0f;
constexpr uint32_t kBufferPassFill = C3DTemplate::kRenderFill;
constexpr uint32_t kBufferPassOutline = C3DTemplate::kRenderOutline;

void* ArrayAt(const float* base, int32_t floats)
{
    // With a buffer object bound the base is null and the pointer is an offset.
    const auto offset = static_cast<uintptr_t>(floats) * sizeof(float);
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

std::string VboNodeName(const CNode* node)
{
    return node ? node->GetName() : std::string();
}

} // namespace

bool C3DTemplate::SelectingNow() const
{
    CGL* gl = GL(ContextTypeCurrent);
    int32_t renderMode = GL_RENDER;
    if (gl)
        gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    return renderMode == GL_SELECT;
}

bool C3DTemplate::EnableFrameClipPlanes()
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !FrameClips() || m_editor.GetOption(C3DTemplateEditor::kNoClipPlanes) != 0)
        return false;
    const auto& planes = m_editor.GetClipPlanes();
    for (int32_t p = 0; p < kFrameClipPlanes; ++p) {
        gl->ClipPlane(GL_CLIP_PLANE0 + static_cast<unsigned>(p), planes[static_cast<std::size_t>(p)].data());
        gl->Enable(GL_CLIP_PLANE0 + static_cast<unsigned>(p), nullptr);
    }
    return true;
}

void C3DTemplate::DisableFrameClipPlanes()
{
    CGL* gl = GL(ContextTypeCurrent);
    for (int32_t p = 0; p < kFrameClipPlanes; ++p)
        gl->Disable(GL_CLIP_PLANE0 + static_cast<unsigned>(p), nullptr);
}

void C3DTemplate::DrawBufferPasses(CAnimationState* state, int32_t frame, int32_t field)
{
    CGL* gl = GL(ContextTypeCurrent);
    const bool stencil = StencilEdgesAllowed() && !IsQualityMode() && !SelectingNow();
    if (!stencil) {
        VBORender(state, frame, field, static_cast<uint32_t>(m_nQuality));
        return;
    }
    gl->Enable(GL_STENCIL_TEST, nullptr);
    gl->StencilFunc(GL_GREATER, kEdgeStencilReference, kEdgeStencilMask);
    gl->StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    VBORender(state, frame, field, kBufferPassFill);
    VBORender(state, frame, field, kBufferPassOutline);
    gl->StencilOp(GL_DECR, GL_KEEP, GL_KEEP);
    gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    VBORender(state, frame, field, kBufferPassFill | kBufferPassOutline);
    gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->Disable(GL_STENCIL_TEST, nullptr);
}

void C3DTemplate::DrawChildPasses(int32_t frame, int32_t field)
{
    CGL* gl = GL(ContextTypeCurrent);
    const bool stencil = gl && StencilEdgesAllowed() && !IsQualityMode() && !SelectingNow();
    if (!stencil) {
        RenderChildren(frame, field, kBufferPassFill | kBufferPassOutline);
        return;
    }
    gl->Enable(GL_STENCIL_TEST, nullptr);
    gl->StencilFunc(GL_GREATER, kEdgeStencilReference, kEdgeStencilMask);
    gl->StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    RenderChildren(frame, field, kBufferPassFill);
    RenderChildren(frame, field, kBufferPassOutline);
    gl->StencilOp(GL_DECR, GL_KEEP, GL_KEEP);
    gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    RenderChildren(frame, field, kBufferPassFill | kBufferPassOutline);
    gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->Disable(GL_STENCIL_TEST, nullptr);
}

bool C3DTemplate::DrawBuffered(CAnimationState* state, int32_t frame, int32_t field)
{
    if (!UseTextManager())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    CNode* node = GetOwnerNode();
    if (!gl || !node)
        return true;
    // The boxes behind each unit's text first, each at its unit's position.
    const int32_t units = m_pTextMgr->GetRenderUnitCount();
    for (int32_t i = 0; i < units; ++i) {
        ThreeDRenderUnit* unit = m_pTextMgr->GetRenderUnit(i);
        if (unit && unit->m_bVisible && (unit->m_nFlags & ThreeDRenderUnit::kShown) != 0)
            unit->DrawBackgroundsAt(this, frame, field);
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    Transform(node->GetAnimationState(frame, field), frame, field, true, true, true, true);
    gl->LoadName(GetPickName());
    const bool clipped = EnableFrameClipPlanes();
    UpdateVBOIfNeeded();
    if (GetPolygonOffset())
        gl->PolygonOffset(1.0f, static_cast<float>(GetDepthOffset()));
    DrawBufferPasses(state, frame, field);
    if (clipped)
        DisableFrameClipPlanes();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    return true;
}

void C3DTemplate::DrawNodesFromBuffer(CAnimationState* state, int32_t frame, int32_t field)
{
    CGL* gl = GL(ContextTypeCurrent);
    CNode* node = GetOwnerNode();
    if (!gl || !node)
        return;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    Transform(node->GetAnimationState(frame, field), frame, field, true, true, true, true);
    // Picked as one: the glyphs are not objects of their own.
    gl->LoadName(GetPickName());
    UpdateVBOIfNeeded();
    const bool clipped = ClipsCharactersAtFrame() && EnableFrameClipPlanes();
    DrawBufferPasses(state, frame, field);
    if (clipped)
        DisableFrameClipPlanes();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
}

void C3DTemplate::VBORender(CAnimationState* state, int32_t frame, int32_t field, uint32_t passes)
{
    if (!IsVertexBufferMode() || !m_pVBO)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    CNode* node = GetOwnerNode();
    if (!gl)
        return;
    const double opacity = node ? GetCumulativeOpacity(node, nullptr) : 1.0;
    if (!IsMaskObject() && opacity <= 0.0) {
        CLogger::Instance().Log(3, "Scene", "VBORender(%s, %d:%d) exiting - alpha is 0", VboNodeName(node).c_str(), frame,
                                field);
        return;
    }
    bool fill = (passes & kBufferPassFill) != 0;
    bool outline = (passes & kBufferPassOutline) != 0;
    if (field == 0)
        field = GetCurrentField();
    // A stereo output draws both eyes of a frame where its first field
    // stood; the eye drawn second is the designated field.
    const orvia::ISceneOutput* output = GetFrameBuffer();
    const auto* stereo = dynamic_cast<const orvia::IStereoOutputRole*>(output);
    const bool setUp = stereo && stereo->IsStereo();
    const int32_t designated = setUp && output->IsFieldOneFirst() ? 1 : 2;
    if (!state && (!node || !node->GetAnimationState(frame, field)))
        return;
    if (m_pVBO->Records().empty()) {
        CLogger::Instance().Log(3, "Scene", "VBORender(%s, %d:%d) exiting - no marks", VboNodeName(node).c_str(), frame, field);
        return;
    }
    const std::array<float, 6>& box = GetExtents();
    if (box[4] != box[5]) {
        outline = false;
        gl->Enable(GL_MULTISAMPLE, nullptr);
    }
    outline = outline || m_bRenderOption;
    outline = outline && TestFlag(kOldRecordFlag);

    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->Disable(GL_TEXTURE_GEN_S, nullptr);
    gl->Disable(GL_TEXTURE_GEN_T, nullptr);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->EnableClientState(GL_NORMAL_ARRAY);
    gl->EnableClientState(GL_VERTEX_ARRAY);
    gl->Enable(GL_LINE_SMOOTH, nullptr);
    gl->LineWidth(1.0f);
    if (CSceneGraph* scene = GetSceneGraph())
        scene->ApplyBlendMode();
    gl->Enable(GL_BLEND, nullptr);
    gl->Enable(GL_NORMALIZE, nullptr);

    for (const std::unique_ptr<TemplateDrawRecord>& owned : m_pVBO->Records()) {
        const TemplateDrawRecord& record = *owned;
        const ThreeDRenderUnit* unit = record.unit;
        if (record.countA == 0 || !record.surface)
            continue;
        if (unit && ((unit->m_nFlags & ThreeDRenderUnit::kShown) == 0 || !unit->m_bVisible))
            continue;
        const float* base = nullptr;
        if (!m_pVBO->BindStreamA(&base))
            continue;
        const orvia::SurfaceLayer& material = *record.surface;
        const float a = material.diffuse[3] * record.alpha * static_cast<float>(opacity);
        // A record of no alpha (characters a type-on has not reached) shows
        // nothing: drawn, it would show opaque wherever the scene does not
        // blend. A mask object's still draws (its shape is what counts), with
        // depth writes off so that it hides nothing.
        const bool depthOff = a <= 0.0f;
        if (depthOff && !IsMaskObject())
            continue;
        if (depthOff)
            gl->DepthMask(GL_FALSE);
        if (unit) {
            gl->MatrixMode(GL_MODELVIEW);
            gl->PushMatrix();
            const std::array<double, 2>& at = setUp && field == designated ? unit->m_ptFirstFieldPos : unit->m_ptPos;
            gl->Scalef(static_cast<float>(unit->m_dScaleX), static_cast<float>(unit->m_dScaleY), 1.0f);
            gl->Translatef(static_cast<float>(at[0]), static_cast<float>(at[1]), 0.0f);
        }
        const bool textured = BindRecordTextures(record, base);
        // The record's colour last: a layer's binding sets the glyph's own.
        const std::array<float, 4> colour{material.diffuse[0], material.diffuse[1], material.diffuse[2], a};
        gl->Color4fv(colour.data());
        gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour.data());
        gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular.data());
        gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.shininess, 0.0f, kRecordMaxShininess));
        if (fill) {
            gl->NormalPointer(GL_FLOAT, ThreeDTemplateVBO::kStrideBytes, ArrayAt(base, ThreeDTemplateVBO::kNormalOffset));
            gl->VertexPointer(3, GL_FLOAT, ThreeDTemplateVBO::kStrideBytes, ArrayAt(base, ThreeDTemplateVBO::kPositionOffsetA));
            gl->DrawArrays(GL_TRIANGLES, record.firstA, record.countA);
        }
        const float* lines = nullptr;
        if (outline && record.countB >= 1 && m_pVBO->BindStreamB(&lines)) {
            if (textured)
                gl->TexCoordPointer(2, GL_FLOAT, ThreeDTemplateVBO::kStrideBytes, ArrayAt(lines, ThreeDTemplateVBO::kTexCoordOffset));
            gl->VertexPointer(4, GL_FLOAT, ThreeDTemplateVBO::kStrideBytes, ArrayAt(lines, ThreeDTemplateVBO::kPositionOffsetB));
            gl->DepthMask(GL_FALSE);
            gl->DrawArrays(GL_LINES, record.firstB, record.countB);
            gl->DepthMask(depthOff ? GL_FALSE : GL_TRUE);
        }
        m_pVBO->UnbindStream();
        gl->MatrixMode(GL_MODELVIEW);
        if (unit)
            gl->PopMatrix();
        ResetRecordTextures();
        if (depthOff)
            gl->DepthMask(GetDepthWrite() ? GL_TRUE : GL_FALSE);
    }

    gl->Disable(GL_LINE_SMOOTH, nullptr);
    gl->DisableClientState(GL_VERTEX_ARRAY);
    gl->DisableClientState(GL_NORMAL_ARRAY);
    gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
    m_pVBO->UnbindStream();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
}

bool C3DTemplate::BindRecordTextures(const TemplateDrawRecord& record, const float* base)
{
    CGL* gl = GL(ContextTypeCurrent);
    CCharacterPrimitive* character = record.character;
    if (!IsTexturing() || !character) {
        gl->Disable(GL_TEXTURE_2D, nullptr);
        return false;
    }
    bool textured = false;
    int32_t unit = 0;
    for (orvia::SurfaceLayer* layer = record.surface; layer && unit < kRecordTextureUnits; layer = layer->next.get(), ++unit) {
        gl->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->ClientActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        if (layer->textureType == orvia::SurfaceLayer::kNoTexture) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            continue;
        }
        // The glyph binds its layer as it does when drawn on its own (the
        // texture, its environment and its texture matrix); the buffer's
        // coordinates are what its object-linear generation would give.
        if (!character->BindLayer(nullptr, record.surfaceIndex, unit, layer)) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            continue;
        }
        if (layer->generationMode == 0) {
            gl->Disable(GL_TEXTURE_GEN_S, nullptr);
            gl->Disable(GL_TEXTURE_GEN_T, nullptr);
            gl->EnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl->TexCoordPointer(2, GL_FLOAT, ThreeDTemplateVBO::kStrideBytes, ArrayAt(base, ThreeDTemplateVBO::kTexCoordOffset));
        }
        textured = true;
    }
    gl->ActiveTexture(GL_TEXTURE0);
    gl->ClientActiveTexture(GL_TEXTURE0);
    gl->MatrixMode(GL_MODELVIEW);
    return textured;
}

void C3DTemplate::ResetRecordTextures()
{
    CGL* gl = GL(ContextTypeCurrent);
    for (int32_t unit = kRecordTextureUnits - 1; unit >= 0; --unit) {
        gl->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->ClientActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->Disable(GL_TEXTURE_GEN_S, nullptr);
        gl->Disable(GL_TEXTURE_GEN_T, nullptr);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->DisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->MatrixMode(GL_TEXTURE);
        gl->LoadIdentity();
    }
    gl->MatrixMode(GL_MODELVIEW);
}
