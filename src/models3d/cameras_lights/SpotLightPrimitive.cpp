#include "models3d/cameras_lights/SpotLightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>

namespace attr = orvia::attr;

namespace {

void KeySpotDefaults(CNode* node, int32_t frame)
{
    const int32_t at = frame == -1 ? node->GetStartFrame() : frame;
    node->SetKeyFrame(attr::Shine, at, 0.0, -1, 1, nullptr, false);
    node->SetKeyFrame(attr::Focus, at, 45.0, -1, 1, nullptr, false);
}

// The cone's length: long for a top-level node of the document's current
// scene, short otherwise.
float ConeLength(const CNode* node)
{
    orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>();
    const CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    const bool topLevel = scene && node && node->GetScene() == scene && !node->GetParent();
    return topLevel ? std::sqrt(2.0f) / 2.0f : std::sqrt(2.0f) / 20.0f;
}

} // namespace

CSpotLightPrimitive::CSpotLightPrimitive(int32_t number, CNode* node)
    : CSpotLightPrimitive(number, node, orvia::ptype::SpotLight)
{
}

CSpotLightPrimitive::CSpotLightPrimitive(int32_t number, CNode* node, int32_t typeId)
    : CLightPrimitive(number, node, kSpot, typeId)
{
    SetSymbolBox();
}

CSpotLightPrimitive::CSpotLightPrimitive(const CLightPrimitive& from)
    : CSpotLightPrimitive(from, orvia::ptype::SpotLight)
{
}

CSpotLightPrimitive::CSpotLightPrimitive(const CLightPrimitive& from, int32_t typeId)
    : CLightPrimitive(from, kSpot, typeId)
{
    SetExtents(from.GetExtents().data());
    if (CNode* node = GetOwnerNode()) {
        KeySpotDefaults(node, -1);
    }
}

void CSpotLightPrimitive::Enable(CAnimationState* state)
{
    if (state) {
        EnableSpot(state, nullptr);
    }
}

void CSpotLightPrimitive::Disable()
{
    ClearLight(GetGLLight());
}

bool CSpotLightPrimitive::SetupTextureState(bool enable)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (enable) {
        gl->Enable(GL_LINE_SMOOTH, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_TEXTURE_2D, nullptr);
    } else {
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Disable(GL_LINE_SMOOTH, nullptr);
    }
    return true;
}

bool CSpotLightPrimitive::SetDefaultLightKeys(bool skip, int32_t frame)
{
    if (!CLightPrimitive::SetDefaultLightKeys(skip, frame)) {
        return false;
    }
    if (!skip) {
        SetDefaultPositionKeys(frame);
        SetDefaultRotationKeys(frame);
    }
    KeySpotDefaults(GetOwnerNode(), frame);
    return true;
}

void CSpotLightPrimitive::DrawSymbol(CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!IsVisible() || !state || gl == GL(ContextTypePBuf) || !IsOn()) {
        return;
    }
    const std::array<float, 4> rgba = ColorToRGBA(StateColor(*state));
    const float length = ConeLength(GetOwnerNode());
    gl->PushMatrix();
    state->SetAttribute(attr::XScale, 1.0);
    state->SetAttribute(attr::YScale, 1.0);
    state->SetAttribute(attr::ZScale, 1.0);
    Transform(state, GetCurrentFrame(), GetCurrentField(), true, true, true, true);
    gl->Color4f(rgba[0], rgba[1], rgba[2], 0.4f);
    const double focus = state->GetAttribute(attr::Focus, true);
    const float radius = focus <= 90.0 ? 0.01f : 0.03f;
    orvia::QuadricShapes::FilledSphere(*gl, radius, 16, 16);
    if (focus <= 90.0) {
        const double a = focus * 3.141592654 * 0.005555555555555556;
        const float h = static_cast<float>(std::cos(a)) * length;
        gl->Translatef(0.0f, 0.0f, -(h + radius));
        gl->Color3f(1.0f, 0.0f, 0.0f);
        orvia::QuadricShapes::LineCylinder(*gl, static_cast<float>(std::sin(a)) * length, 0.0f, h, 15, 10);
    }
    gl->PopMatrix();
}
