#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TGLMatrix.h"
#include "models3d/cameras_lights/MatrixMirror.h"
#include "platform/egl/GLHeaders.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

// The near plane is the single-precision 0.001 widened to double.
const double kNear = static_cast<double>(0.001f);
constexpr double kFar = 2000.0;

} // namespace

COrthographicCameraPrimitive::COrthographicCameraPrimitive()
{
    SetProjectionKind(kOrthographic);
    SetTypeId(orvia::ptype::OrthographicCamera);
}

void COrthographicCameraPrimitive::LoadProjection(bool pick)
{
    CGL* gl = GL(ContextTypeCurrent);
    orvia::MatrixMirror projection(*gl);
    gl->MatrixMode(GL_PROJECTION);
    projection.LoadIdentity();
    if (pick) {
        ApplyPickMatrix(projection);
    }
    const double a = GetDisplayAspect();
    projection.Ortho(-a, a, -1.0, 1.0, kNear, kFar);
    KeepProjection(projection, false);
}

void COrthographicCameraPrimitive::Enable(CAnimationState* state)
{
    if (state) {
        LoadProjection(true);
    }
}

void COrthographicCameraPrimitive::ApplyProjection()
{
    LoadProjection(false);
}

bool COrthographicCameraPrimitive::GetProjectionMatrix(double matrix[16]) const
{
    if (!matrix) {
        return false;
    }
    TGLMatrix<double> projection;
    const double a = GetDisplayAspect();
    projection.Ortho(-a, a, -1.0, 1.0, kNear, kFar);
    projection.GetMatrix(matrix);
    return true;
}
