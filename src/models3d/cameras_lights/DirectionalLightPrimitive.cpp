#include "models3d/cameras_lights/DirectionalLightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace attr = orvia::attr;

CDirectionalLightPrimitive::CDirectionalLightPrimitive(int32_t number, CNode* node)
    : CDirectionalLightPrimitive(number, node, orvia::ptype::DirectionalLight)
{
}

CDirectionalLightPrimitive::CDirectionalLightPrimitive(int32_t number, CNode* node, int32_t typeId)
    : CLightPrimitive(number, node, kDirectional, typeId)
{
}

CDirectionalLightPrimitive::CDirectionalLightPrimitive(const CLightPrimitive& from)
    : CDirectionalLightPrimitive(from, orvia::ptype::DirectionalLight)
{
}

CDirectionalLightPrimitive::CDirectionalLightPrimitive(const CLightPrimitive& from, int32_t typeId)
    : CLightPrimitive(from, kDirectional, typeId)
{
}

void CDirectionalLightPrimitive::Enable(CAnimationState* state)
{
    if (!state) {
        return;
    }
    if (IsOn()) {
        ApplyColor(GetGLLight(), state);
    } else {
        ClearLight(GetGLLight());
    }
}

void CDirectionalLightPrimitive::Disable()
{
    ClearLight(GetGLLight());
}

bool CDirectionalLightPrimitive::SetupTextureState(bool)
{
    return true;
}

bool CDirectionalLightPrimitive::SetDefaultLightKeys(bool skip, int32_t frame)
{
    const bool keyed = CLightPrimitive::SetDefaultLightKeys(skip, frame);
    if (keyed && !skip) {
        SetDefaultRotationKeys(frame);
    }
    return keyed;
}

void CDirectionalLightPrimitive::DrawSymbol(CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!IsVisible() || !state || gl == GL(ContextTypePBuf)) {
        return;
    }
    const std::array<float, 4> rgba = ColorToRGBA(StateColor(*state));
    gl->PushMatrix();
    gl->Translatef(0.0f, 0.0f, -1.0f);
    TurnSymbol();
    gl->Rotatef(180.0f - static_cast<float>(state->GetAttribute(attr::XRotation, true)), 1.0f, 0.0f, 0.0f);
    gl->Rotatef(180.0f - static_cast<float>(state->GetAttribute(attr::YRotation, true)), 0.0f, 1.0f, 0.0f);
    gl->Rotatef(static_cast<float>(state->GetAttribute(attr::ZRotation, true)), 0.0f, 0.0f, 1.0f);
    gl->Color3f(rgba[0], rgba[1], rgba[2]);
    orvia::QuadricShapes::LineCylinder(*gl, 0.04f, 0.0f, 0.06f, 15, 10);
    gl->PopMatrix();
}
