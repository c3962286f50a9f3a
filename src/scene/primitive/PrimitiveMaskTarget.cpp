// CPrimitive's mask step around one draw. Below masking mode 4 it is the
// stencil set-up; in mode 4 ("Orvia 8.1") masks are drawn into the output's
// mask target by the scene's mask pass, and a primitive on a render layer
// is drawn into the target's colour attachment 2 and composited onto the
// frame through the "MaskTarget" program, which cuts it with the masks of
// its layers.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MaskResources.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kShowSourceGhost = 0x10;
constexpr const char* kShowMaskSource = "ShowMaskSource";
constexpr const char* kMaskTarget = "MaskTarget";

orvia::IMaskResources* MaskResourcesOf(const CSceneGraph& scene)
{
    orvia::ISceneOutput* output = scene.GetFrameBuffer();
    return output ? output->GetMaskResources() : nullptr;
}

orvia::IOutputTarget* MaskTargetOf(const CSceneGraph& scene)
{
    orvia::IMaskResources* resources = MaskResourcesOf(scene);
    return resources ? resources->GetMaskTarget() : nullptr;
}

// Types whose mask source is a texture (2D images, flipbooks, movies).
bool HasTextureSource(int32_t typeId)
{
    return typeId == orvia::ptype::Image2D || typeId == orvia::ptype::Flipbook || typeId == orvia::ptype::Media;
}

// The scene's normal blending.
void ApplySceneBlendMode(CGL* gl)
{
    gl->BlendEquation(GL_FUNC_ADD);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

// The mask step around one draw with the scene's masking mode: below 4
// the stencil set-up (SetupMaskStencil); from 4 on, a mask shows its
// source or stays undrawn on its second draw, and a masked primitive on
// a render layer is drawn into the output's mask target and composited
// back through the mask shader (PrimitiveMaskTarget.cpp). Nothing while
// the scene shows everything.
void CPrimitive::ApplyMask(bool begin, int32_t maskingMode)
{
    CSceneGraph* scene = GetSceneGraph();
    if (!scene) {
        // Outside a scene nothing is masked.
        return;
    }
    if (maskingMode < 4) {
        SetupMaskStencil(begin);
        return;
    }
    if ((scene->GetRenderOptions() & CSceneGraph::kShowAll) != 0) {
        return;
    }
    if (IsMaskObject()) {
        // A mask acts only in a pass that found masks (drawn alone, it is
        // drawn as it is).
        if (!scene->GetMaskSet().empty()) {
            d->ApplyMaskAsMask(begin, *scene);
        }
        return;
    }
    const bool layered = GetRenderLayerBits() != 0 && !scene->GetMaskSet().empty();
    if (begin) {
        orvia::IOutputTarget* target = layered ? MaskTargetOf(*scene) : nullptr;
        if (!layered) {
            d->m_applyBlendMode = true;
            d->m_applyDepthWrite = true;
        } else if (target) {
            CGL* gl = GL(ContextTypeCurrent);
            target->Bind();
            target->DrawInto(1u << 2);
            gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            d->m_applyBlendMode = false;
            d->m_applyDepthWrite = false;
        }
        return;
    }
    if (layered) {
        d->CompositeMaskTarget(*scene);
    }
}

// ApplyMask's parts in masking mode 4.
void CPrimitive::Data::ApplyMaskAsMask(bool begin, CSceneGraph& scene)
{
    CGL* gl = GL(ContextTypeCurrent);
    orvia::IMaskResources* resources = MaskResourcesOf(scene);
    orvia::IOutputProgram* ghost = nullptr;
    const bool layered = q.GetRenderLayerBits() != 0;
    if (!begin) {
        ghost = resources ? resources->GetProgram(kShowMaskSource) : nullptr;
        if (ghost && ghost->IsInUse()) {
            ghost->Stop();
        }
        if (!layered) {
            ApplySceneBlendMode(gl);
        }
        return;
    }
    if (q.GetMaskPass() == 0) {
        // The mask pass draws the mask into the mask target.
        if (!layered) {
            gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);
        }
        return;
    }
    // The in-order draw shows the mask's source picture when asked, and
    // otherwise leaves the mask undrawn.
    const bool playRange = (scene.GetPlayStateWord() & 0x4u) != 0;
    if ((q.GetFlags() & kShowSourceGhost) != 0 && !playRange) {
        ghost = resources ? resources->GetProgram(kShowMaskSource) : nullptr;
        if (ghost && ghost->Use()) {
            ghost->SetUniform("hasTexture", HasTextureSource(q.GetTypeId()) ? 1 : 0);
        }
    } else {
        m_drawObject = false;
    }
}

void CPrimitive::Data::CompositeMaskTarget(CSceneGraph& scene)
{
    orvia::IMaskResources* resources = MaskResourcesOf(scene);
    orvia::IOutputTarget* target = resources ? resources->GetMaskTarget() : nullptr;
    if (!target) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    const int32_t width = target->GetWidth();
    const int32_t height = target->GetHeight();
    double left = 0.0;
    double right = width;
    double bottom = 0.0;
    double top = height;
    int32_t viewport[4] = {0, 0, width, height};
    double modelview[16] = {};
    double projection[16] = {};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    gl->GetDoublev(GL_MODELVIEW_MATRIX, modelview);
    gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    double l = left;
    double r = right;
    double b = bottom;
    double t = top;
    if (q.GetScreenRect(&l, &r, &b, &t, viewport, modelview, projection)) {
        // Narrowed to the primitive's own rectangle; a rectangle that does not
        // overlap the target keeps nothing.
        left = std::clamp(std::isfinite(l) ? l : left, 0.0, static_cast<double>(width));
        right = std::clamp(std::isfinite(r) ? r : right, left, static_cast<double>(width));
        bottom = std::clamp(std::isfinite(b) ? b : bottom, 0.0, static_cast<double>(height));
        top = std::clamp(std::isfinite(t) ? t : top, bottom, static_cast<double>(height));
    }
    left = std::trunc(left);
    right = std::trunc(right);
    bottom = std::trunc(bottom);
    top = std::trunc(top);
    target->CopyRegion(static_cast<int32_t>(left), static_cast<int32_t>(bottom), static_cast<int32_t>(right),
                       static_cast<int32_t>(top));
    target->Unbind();

    gl->MatrixMode(GL_PROJECTION);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->Ortho(0.0, width, 0.0, height, -100.0, 100.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();

    orvia::IOutputProgram* program = resources->GetProgram(kMaskTarget);
    const bool programOn = program && program->Use();
    if (programOn) {
        program->SetUniform("layer", static_cast<int32_t>(q.GetRenderLayerBits()));
    }
    gl->MatrixMode(GL_TEXTURE);
    gl->LoadIdentity();
    gl->MatrixMode(GL_MODELVIEW);
    target->BindColorTexture(0, 0, true);
    target->BindDepthTexture(1);
    target->BindColorTexture(2, 1, false);
    target->BindColorTexture(3, 2, false);

    if (m_blendMode == 2) {
        ApplySceneBlendMode(gl);
    } else {
        const bool applyBlend = m_applyBlendMode;
        m_applyBlendMode = true;
        ApplyBlend(false);
        m_applyBlendMode = applyBlend;
    }
    m_applyDepthWrite = true;
    m_applyDepthTest = true;
    SetDepthTestFor(false);
    if (!m_depthWrite) {
        gl->DepthMask(GL_FALSE);
    }

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float x0 = static_cast<float>(left);
    const float x1 = static_cast<float>(right);
    const float y0 = static_cast<float>(bottom);
    const float y1 = static_cast<float>(top);
    gl->Color4f(1.0f, 1.0f, 1.0f, 0.0f);
    gl->Begin(GL_QUADS);
    gl->TexCoord2f(x0 / w, y0 / h);
    gl->Vertex3f(x0, y0, -10.0f);
    gl->TexCoord2f(x1 / w, y0 / h);
    gl->Vertex3f(x1, y0, -10.0f);
    gl->TexCoord2f(x1 / w, y1 / h);
    gl->Vertex3f(x1, y1, -10.0f);
    gl->TexCoord2f(x0 / w, y1 / h);
    gl->Vertex3f(x0, y1, -10.0f);
    gl->End();

    if (programOn) {
        program->Stop();
    }
    for (int32_t unit = 3; unit >= 0; --unit) {
        target->ReleaseTextureUnit(unit);
    }
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();

    ApplySceneBlendMode(gl);
    SetDepthTestFor(true);
    SetDepthWriteFor(true);
}

// The depth mask for a pass that drew with depth writes off: only with
// the apply-depth-write switch set and depth writes off.
void CPrimitive::Data::SetDepthWriteFor(bool on)
{
    if (m_applyDepthWrite && !m_depthWrite) {
        GL(ContextTypeCurrent)->DepthMask(on ? GL_TRUE : GL_FALSE);
    }
}

void CPrimitive::Data::SetDepthTestFor(bool on)
{
    if (!m_applyDepthTest || m_depthTest) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    const CSceneGraph* scene = q.GetSceneGraph();
    const bool byFunction = scene && scene->GetRenderVersion() >= 1;
    if (byFunction) {
        gl->DepthFunc(on ? GL_LEQUAL : GL_ALWAYS);
    } else if (on) {
        gl->Enable(GL_DEPTH_TEST, nullptr);
    } else {
        gl->Disable(GL_DEPTH_TEST, nullptr);
    }
}
