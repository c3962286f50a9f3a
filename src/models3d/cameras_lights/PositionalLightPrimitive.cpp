#include "models3d/cameras_lights/PositionalLightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace attr = orvia::attr;

CPositionalLightPrimitive::CPositionalLightPrimitive(int32_t number, CNode* node)
    : CLightPrimitive(number, node, kPositional, orvia::ptype::PositionalLight)
{
    SetSymbolBox();
}

CPositionalLightPrimitive::CPositionalLightPrimitive(const CLightPrimitive& from)
    : CLightPrimitive(from, kPositional, orvia::ptype::PositionalLight)
{
    SetExtents(from.GetExtents().data());
}

void CPositionalLightPrimitive::Enable(CAnimationState* state)
{
    if (!state) {
        return;
    }
    const uint32_t light = GetGLLight();
    if (!IsOn()) {
        ClearLight(light);
        return;
    }
    float position[4];
    LightPosition(state, state->GetFrame(), state->GetField(), position);
    ApplyColor(light, state);
    CGL* gl = GL(ContextTypeCurrent);
    gl->Lightfv(light, GL_POSITION, position);
    gl->Lightf(light, GL_SPOT_EXPONENT, 0.0f);
    gl->Lightf(light, GL_SPOT_CUTOFF, 180.0f);
}

void CPositionalLightPrimitive::Disable()
{
    ClearLight(GetGLLight());
}

bool CPositionalLightPrimitive::SetupTextureState(bool enable)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (enable) {
        gl->Disable(GL_COLOR_MATERIAL, nullptr);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
    } else {
        gl->Enable(GL_LIGHTING, nullptr);
    }
    return true;
}

bool CPositionalLightPrimitive::SetDefaultLightKeys(bool skip, int32_t frame)
{
    const bool keyed = CLightPrimitive::SetDefaultLightKeys(skip, frame);
    if (keyed && !skip) {
        SetDefaultPositionKeys(frame);
    }
    return keyed;
}

void CPositionalLightPrimitive::DrawSymbol(CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!IsVisible() || !state || gl == GL(ContextTypePBuf) || !IsOn()) {
        return;
    }
    const std::array<float, 4> rgba = ColorToRGBA(StateColor(*state));
    gl->Enable(GL_BLEND, nullptr);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    state->SetAttribute(attr::XScale, 1.0);
    state->SetAttribute(attr::YScale, 1.0);
    state->SetAttribute(attr::ZScale, 1.0);
    Transform(state, GetCurrentFrame(), GetCurrentField(), true, true, true, true);
    if (GetFrameBuffer()) {
        gl->Color4f(rgba[0], rgba[1], rgba[2], 1.0f);
        orvia::QuadricShapes::FilledSphere(*gl, 0.02f, 16, 16);
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
}
