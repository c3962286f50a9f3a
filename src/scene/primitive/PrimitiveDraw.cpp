// CPrimitive's draw wrapper: the framework around every primitive's own
// drawing (matrices, pick name, motion path, object effects, render state,
// pass suppression and the scene's draw counters), the picking draw, and
// the render state put into GL and taken out again.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/LightRole.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneOutput.h"

#include <cmath>

namespace {

// Pass-suppression bits.
enum : uint32_t {
    kCancelSuppression = 0x1,
    kSuppressPreEffects = 0x2,
    kSuppressDraw = 0x4,
    kSuppressPostEffects = 0x8,
};
constexpr uint32_t kTextWindowPickBase = 3000;

CGL* CurrentGL()
{
    return GL(ContextTypeCurrent);
}

// The modelview push of one draw, popped on every path out of it.
class ModelviewPush
{
public:
    explicit ModelviewPush(CGL* gl) : m_gl(gl)
    {
        m_gl->MatrixMode(GL_MODELVIEW);
        m_gl->PushMatrix();
    }
    ~ModelviewPush()
    {
        m_gl->MatrixMode(GL_MODELVIEW);
        m_gl->PopMatrix();
    }
    ModelviewPush(const ModelviewPush&) = delete;
    ModelviewPush& operator=(const ModelviewPush&) = delete;

private:
    CGL* m_gl;
};

std::string NodeName(const CNode* node)
{
    return node ? node->GetName() : std::string("(null)");
}

bool IsMeshType(int32_t typeId)
{
    return typeId == orvia::ptype::WavefrontObject || typeId == orvia::ptype::StudioObject
        || typeId == orvia::ptype::PictureObject;
}

// A 2D image lies flat in front of what shares its depth; its push-back
// from the render order moves it by polygon offset: as units when the scene
// orders by polygon offset, else as a slope factor (x 50) with a fixed pull
// of one unit towards the viewer.
void BeginImagePolygonOffset(CGL* gl, bool polygonOffset, float pushBack)
{
    gl->Enable(GL_POLYGON_OFFSET_FILL, nullptr);
    if (polygonOffset) {
        gl->PolygonOffset(1.0f, pushBack);
    } else {
        gl->PolygonOffset(pushBack * 50.0f, -1.0f);
    }
}

} // namespace

// The pick name: node id + 3000 for text windows (category 16), node
// id + 200000 otherwise; 0 without a node.
uint32_t CPrimitive::GetPickName() const
{
    if (!d->m_ownerNode) {
        return 0;
    }
    const uint32_t base = GetRenderPassMask() == orvia::ptype::kMaskTextWindow ? kTextWindowPickBase : kPickNameBase;
    return static_cast<uint32_t>(d->m_ownerNode->GetId()) + base;
}

bool CPrimitive::Data::IsStepSuppressed(uint32_t bit, bool showAll) const
{
    return (m_passSuppression & bit) != 0 && (m_passSuppression & kCancelSuppression) == 0 && !m_suppressionOverride
        && !showAll;
}

// The framework of every draw: matrices, pick name, render state,
// effects, pass suppression, counters; a throwing DrawContent/Render is
// logged and the draw goes on (PrimitiveDraw.cpp).
void CPrimitive::Draw(CAnimationState* state, const int32_t* frame, int32_t field)
{
    CSceneGraph* scene = GetSceneGraph();
    const bool showAll = scene && (scene->GetRenderOptions() & CSceneGraph::kShowAll) != 0;
    if (d->IsStepSuppressed(kSuppressPreEffects, showAll) && d->IsStepSuppressed(kSuppressDraw, showAll)
        && d->IsStepSuppressed(kSuppressPostEffects, showAll)) {
        return;
    }
    if (scene) {
        scene->AddNotDrawnCount(1);
    }
    if (d->m_strict && !d->IsStepSuppressed(kSuppressDraw, showAll)) {
        d->DrawStrict(scene, state, frame, field);
    } else {
        d->DrawNormal(scene, showAll, state, frame, field);
    }
}

void CPrimitive::Data::ResetTextureMatrix(bool always)
{
    if (always || !IsMeshType(q.GetTypeId())) {
        CGL* gl = CurrentGL();
        gl->MatrixMode(GL_TEXTURE);
        gl->LoadIdentity();
    }
}

// DrawContent, else Render, inside a catch-all; false when it threw.
bool CPrimitive::Data::DrawGuarded(CAnimationState* state, const int32_t* frame, int32_t field)
{
    try {
        if (!q.DrawContent(state, frame, field)) {
            q.Render(state, frame, field);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void CPrimitive::Data::DrawStrict(CSceneGraph* scene, CAnimationState* state, const int32_t* frame, int32_t field)
{
    CGL* gl = CurrentGL();
    ResetTextureMatrix(false);
    ModelviewPush push(gl);
    if (!q.SetupTextureState(true)) {
        q.SetGLRenderState(1, nullptr);
    }
    q.ApplyRenderState(false, state);
    if (!DrawGuarded(state, frame, field)) {
        CLogger::Instance().Log(15, "Main", "Exception rendering (strict) primitive for node %s",
                                NodeName(m_ownerNode).c_str());
    }
    q.ApplyRenderState(true, state);
    q.SetupTextureState(false);
    if (scene) {
        scene->AddDrawnCount(1);
        scene->AddNotDrawnCount(-1);
    }
}

void CPrimitive::Data::DrawNormal(CSceneGraph* scene, bool showAll, CAnimationState* state, const int32_t* frame,
                            int32_t field)
{
    CGL* gl = CurrentGL();
    ResetTextureMatrix(false);
    ModelviewPush push(gl);
    if (!q.SetupTextureState(true)) {
        q.SetGLRenderState(1, nullptr);
    }
    const bool inPbuffer = GL(ContextTypeCurrent) == GL(ContextTypePBuf);
    if (!inPbuffer) {
        gl->PushName(q.GetPickName());
        q.DrawMotionPath(gl);
        gl->PopName();
    }
    m_drawObject = m_drawObjectDefault || showAll;
    const int32_t frameNumber = frame ? *frame : 0;
    // Groups (type 0) take no part in masks.
    const bool masks = scene && q.GetTypeId() != 0;
    if (masks) {
        q.ApplyMask(true, scene->GetMaskingMode());
    }
    q.PreRenderEffects(m_ownerNode, frameNumber, field);
    if (m_drawObject && !IsStepSuppressed(kSuppressDraw, showAll)) {
        q.ApplyRenderState(false, state);
        if (!DrawGuarded(state, frame, field)) {
            CLogger::Instance().Log(15, "Main", "Exception rendering primitive for node %s at frame %d, field %d (pbuf=%d)",
                                    NodeName(m_ownerNode).c_str(), frameNumber, field, inPbuffer ? 1 : 0);
        }
        q.ApplyRenderState(true, state);
        if (scene) {
            scene->AddDrawnCount(1);
            scene->AddNotDrawnCount(-1);
        }
        if (!q.IsMaskObject() && scene && !scene->GetTwoPassDepth()) {
            gl->Disable(GL_ALPHA_TEST, nullptr);
        }
    }
    q.PostRenderEffects(m_ownerNode, frameNumber, field);
    if (masks) {
        q.ApplyMask(false, scene->GetMaskingMode());
    }
    q.SetupTextureState(false);
}

// The picking draw: stencil set-up of the mask role, no matrix push and
// no exception guard (PrimitiveDraw.cpp).
void CPrimitive::DrawForPicking(CAnimationState* state, const int32_t* frame, int32_t field)
{
    int32_t frameCopy = frame ? *frame : 0;
    if (d->m_strict) {
        Render(state, &frameCopy, field);
        return;
    }
    CGL* gl = CurrentGL();
    d->ResetTextureMatrix(true);
    gl->MatrixMode(GL_MODELVIEW);
    if (GL(ContextTypeCurrent) != GL(ContextTypePBuf)) {
        gl->PushName(GetPickName());
        DrawMotionPath(gl);
        gl->PopName();
    }
    SetupMaskStencil(true);
    d->m_drawObject = d->m_drawObjectDefault;
    PreRenderEffects(d->m_ownerNode, frameCopy, field);
    if (d->m_drawObject) {
        ApplyRenderState(false, state);
        const bool image = GetTypeId() == orvia::ptype::Image2D;
        if (image) {
            BeginImagePolygonOffset(gl, d->m_polygonOffset, d->m_pushBack);
        }
        Render(state, &frameCopy, field);
        if (image) {
            gl->Disable(GL_POLYGON_OFFSET_FILL, nullptr);
        }
        if (!IsMaskObject()) {
            gl->Disable(GL_ALPHA_TEST, nullptr);
        }
    }
    PostRenderEffects(d->m_ownerNode, frameCopy, field);
    SetupMaskStencil(false);
}

// ---------------------------------------------------------------------------
// Render state

void CPrimitive::Data::ApplyBlend(bool restore)
{
    if (!m_applyBlendMode || m_blendMode == 2 || q.IsMaskObject()) {
        return;
    }
    CGL* gl = CurrentGL();
    if (restore) {
        // Back to the scene's normal blending.
        gl->BlendEquation(GL_FUNC_ADD);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
    q.ApplyBlendMode(m_blendMode);
}

// The GL blend set-up of a mode (0: the primitive's own): 1 add, 2 the
// scene's normal blending, 3 subtract, 4 reverse subtract, 5 multiply,
// 6 screen-like inverse; other modes set nothing.
void CPrimitive::ApplyBlendMode(int32_t mode)
{
    struct Blend
    {
        unsigned int equation, source, destination;
    };
    Blend blend{};
    switch (mode == 0 ? d->m_blendMode : mode) {
    case 1: blend = {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE}; break;
    case 2: blend = {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; break;
    case 3: blend = {GL_FUNC_SUBTRACT, GL_SRC_ALPHA, GL_ONE}; break;
    case 4: blend = {GL_FUNC_REVERSE_SUBTRACT, GL_SRC_ALPHA, GL_ONE}; break;
    case 5: blend = {GL_FUNC_ADD, GL_DST_COLOR, GL_ZERO}; break;
    case 6: blend = {GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ZERO}; break;
    default: return;
    }
    CGL* gl = CurrentGL();
    gl->BlendEquation(blend.equation);
    gl->BlendFunc(blend.source, blend.destination);
}

void CPrimitive::Data::ApplyDepth(bool restore)
{
    CGL* gl = CurrentGL();
    const CSceneGraph* scene = q.GetSceneGraph();
    const bool byFunction = scene && scene->GetRenderVersion() >= 1;
    if (m_applyDepthTest && !m_depthTest) {
        if (byFunction) {
            gl->DepthFunc(restore ? GL_LEQUAL : GL_ALWAYS);
        } else if (restore) {
            gl->Enable(GL_DEPTH_TEST, nullptr);
        } else {
            gl->Disable(GL_DEPTH_TEST, nullptr);
        }
    }
    if (m_applyDepthWrite && !m_depthWrite) {
        gl->DepthMask(restore ? GL_TRUE : GL_FALSE);
    }
}

void CPrimitive::Data::ApplySelectiveLighting(bool restore)
{
    CSceneGraph* scene = q.GetSceneGraph();
    if (!scene || !scene->GetSelectiveLighting()) {
        return;
    }
    const int32_t lightMask = m_ownerNode ? m_ownerNode->GetLightMask() : -1;
    // Exclusive lights shine only on the nodes whose light mask names their slot.
    for (uint32_t slot = 0; slot < 7; ++slot) {
        if ((static_cast<uint32_t>(lightMask) & (1u << slot)) != 0) {
            continue;
        }
        CNode* lightNode = scene->GetLightNode(slot);
        CPrimitive* light = lightNode ? lightNode->GetPrimitive() : nullptr;
        auto* role = dynamic_cast<orvia::ILightRole*>(light);
        if (!role || !role->IsExclusive()) {
            continue;
        }
        if (restore) {
            role->Reenable();
        } else {
            light->Disable();
        }
    }
}

// Puts the render state into GL (restore false) or back to the scene's
// defaults (restore true).
void CPrimitive::ApplyRenderState(bool restore, CAnimationState* state)
{
    if (GetTypeId() == orvia::ptype::Events) {
        return;
    }
    CGL* gl = CurrentGL();
    d->ApplyBlend(restore);
    if (d->m_polygonMode != GL_FILL) {
        gl->PolygonMode(GL_FRONT_AND_BACK, restore ? GL_FILL : d->m_polygonMode);
    }
    if (GetEffectiveFrontFace(state) != GL_CCW) {
        gl->FrontFace(restore ? GL_CCW : GL_CW);
    }
    if (d->m_cullMode != GL_BACK) {
        if (restore) {
            gl->Enable(GL_CULL_FACE, nullptr);
        } else {
            gl->Disable(GL_CULL_FACE, nullptr);
        }
        gl->LightModeli(GL_LIGHT_MODEL_TWO_SIDE, restore ? 0 : 1);
    }
    if (!restore && d->m_multisampleMode == 0) {
        gl->Enable(GL_MULTISAMPLE, nullptr);
    } else if (!restore && d->m_multisampleMode == 2) {
        gl->Disable(GL_MULTISAMPLE, nullptr);
    } else if (restore && d->m_multisampleMode != 1) {
        // Back to the output's own setting.
        if (const orvia::ISceneOutput* output = GetFrameBuffer()) {
            if (output->IsMultisampled()) {
                gl->Enable(GL_MULTISAMPLE, nullptr);
            } else {
                gl->Disable(GL_MULTISAMPLE, nullptr);
            }
        }
    }
    if (!d->m_lighting) {
        if (restore) {
            gl->Enable(GL_LIGHTING, nullptr);
        } else {
            gl->Disable(GL_LIGHTING, nullptr);
        }
    } else {
        d->ApplySelectiveLighting(restore);
    }
    d->ApplyDepth(restore);
    if (!d->m_separateSpecular) {
        gl->LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, restore ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    }
}

// The product of the scale factors down the node chain; 1 without a node.
double CPrimitive::GetCumulativeScale(CAnimationState* state) const
{
    double scale = 1.0;
    const auto product = [](const CAnimationState& s) {
        return s.GetAttribute(orvia::attr::XScale, true) * s.GetAttribute(orvia::attr::YScale, true)
            * s.GetAttribute(orvia::attr::ZScale, true);
    };
    if (!d->m_ownerNode) {
        return scale;
    }
    if (state) {
        scale *= product(*state);
    }
    for (CNode* node = d->m_ownerNode->GetParent(); node; node = node->GetParent()) {
        if (CAnimationState* parentState = node->GetCurrentAnimationState()) {
            scale *= product(*parentState);
        }
    }
    return scale;
}

// The stored front face, flipped for a mirrored node chain unless the
// fixed-front-face word is 1.
uint32_t CPrimitive::GetEffectiveFrontFace(CAnimationState* state) const
{
    if (d->m_fixedFrontFace == 1) {
        return d->m_frontFace;
    }
    const double scale = GetCumulativeScale(state);
    if (scale < 0.0) {
        return d->m_frontFace == GL_CW ? GL_CCW : GL_CW;
    }
    return d->m_frontFace;
}
