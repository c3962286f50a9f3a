#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TGLMatrix.h"
#include "models3d/cameras_lights/MatrixMirror.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>

namespace {

// Half a degree in radians: tan(fov / 2).
constexpr double kHalfDegree = 0.00872664625;

} // namespace

CPerspectiveCameraPrimitive::CPerspectiveCameraPrimitive()
{
    SetProjectionKind(kPerspective);
    SetTypeId(orvia::ptype::PerspectiveCamera);
}

void CPerspectiveCameraPrimitive::LoadStereo(orvia::MatrixMirror& projection, double fieldOfView, uint32_t eyes)
{
    const double n = GetNearPlane();
    const double f = GetFarPlane();
    if (eyes & kEyeMono) {
        projection.Perspective(fieldOfView, GetAspect(), n, f);
    }
    const double e = GetHalfEyeSeparation();
    const double c = GetStoredConvergence();
    const double t = n * std::tan(fieldOfView * kHalfDegree);
    const double r = GetAspect() * t;
    const double s = c != 0.0 ? e * n / c : 0.0;
    if (eyes & kEyeRight) {
        projection.Frustum(-r - s, r - s, -t, t, n, f);
        projection.Translate(-e, 0.0, 0.0);
    }
    if (eyes & kEyeLeft) {
        projection.Frustum(s - r, s + r, -t, t, n, f);
        projection.Translate(e, 0.0, 0.0);
    }
}

void CPerspectiveCameraPrimitive::Enable(CAnimationState* state)
{
    if (!state) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    orvia::MatrixMirror projection(*gl);
    gl->MatrixMode(GL_PROJECTION);
    projection.LoadIdentity();
    ApplyPickMatrix(projection);
    const double fieldOfView = state->GetAttribute(orvia::attr::Focus, true);
    const CSceneGraph* scene = GetSceneGraph();
    if (scene && gl == GL(ContextTypePBuf)) {
        LoadStereo(projection, fieldOfView, GetEyeFlags());
    } else {
        projection.Perspective(fieldOfView, GetAspect(), GetNearPlane(), GetFarPlane());
    }
    KeepProjection(projection, true);
    gl->MatrixMode(GL_MODELVIEW);
}

void CPerspectiveCameraPrimitive::ApplyProjection()
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Perspective(GetFieldOfView(), GetAspect(), GetNearPlane(), GetFarPlane());
}

bool CPerspectiveCameraPrimitive::GetProjectionMatrix(double matrix[16]) const
{
    if (!matrix) {
        return false;
    }
    double fieldOfView = GetFieldOfView();
    StartFocus(&fieldOfView);
    TGLMatrix<double> projection;
    projection.Perspective(fieldOfView, GetAspect(), GetNearPlane(), GetFarPlane());
    projection.GetMatrix(matrix);
    return true;
}

void CPerspectiveCameraPrimitive::ProjectionFor(const CAnimationState& state, double matrix[16]) const
{
    TGLMatrix<double> projection;
    projection.Perspective(state.GetAttribute(orvia::attr::Focus, true), GetAspect(), GetNearPlane(), GetFarPlane());
    projection.GetMatrix(matrix);
}
