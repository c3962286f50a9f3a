#include "output/ViewAngle.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>

namespace orvia {

namespace {

// The parallel views stand this far beyond their distance from the scene,
// and see this deep.
constexpr double kParallelEyeDistance = 50.0;
constexpr double kParallelNear = 0.01;
constexpr double kParallelFar = 1000.0;

} // namespace

CViewAngle::CViewAngle() = default;

CViewAngle::CViewAngle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SetViewport(x, y, width, height);
}

void CViewAngle::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A viewport without area could not be projected through.
    m_viewport = {x, y, std::max(width, 1), std::max(height, 1)};
}

void CViewAngle::GetViewport(int32_t viewport[4]) const
{
    std::copy(m_viewport.begin(), m_viewport.end(), viewport);
}

void CViewAngle::SetProjection(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_projection.begin());
}

void CViewAngle::SetModelView(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_modelView.begin());
}

bool CViewAngle::Reset(bool flat, CGL* gl)
{
    m_distance = flat ? 0.0f : 12.5f;
    m_placement = {};
    m_cameraRotation = {};
    m_userRotation = {};
    m_pan = {};
    m_panExtra = {};
    m_resetWord = 0;
    m_zoom = 0.5;
    if (!gl)
        return false;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    switch (m_kind) {
    case kTop:
        gl->Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
        gl->Translatef(0.0f, 0.0f, -2.0f);
        break;
    case kUser:
        gl->Rotatef(45.0f, 0.0f, 1.0f, 0.0f);
        break;
    case kLeft:
        gl->Rotatef(90.0f, 0.0f, 1.0f, 0.0f);
        gl->Translatef(0.0f, 0.0f, -2.0f);
        break;
    default: // front and camera look straight on
        break;
    }
    gl->GetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
    gl->PopMatrix();
    return true;
}

void CViewAngle::ApplyViewport(CGL& gl) const
{
    gl.Viewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

void CViewAngle::Apply(CGL& gl, bool apply) const
{
    if (!apply) {
        Release(gl);
        return;
    }
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadMatrixd(m_projection.data());
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadMatrixd(m_modelView.data());
}

void CViewAngle::Release(CGL& gl)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
}

void CViewAngle::ReadMatrices(CGL& gl)
{
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
    gl.GetDoublev(GL_PROJECTION_MATRIX, m_projection.data());
}

bool CViewAngle::SetupParallelView(CGL& gl, double aspect, double halfHeight) const
{
    if (m_kind != kFront && m_kind != kTop && m_kind != kLeft)
        return false;
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, kParallelNear, kParallelFar);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Translatef(m_pan[0], m_pan[1], 0.0f);
    const double away = static_cast<double>(m_distance) + kParallelEyeDistance;
    switch (m_kind) {
    case kTop:
        gl.LookAt(0.0, away, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0);
        break;
    case kLeft:
        gl.LookAt(-away, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        break;
    default:
        gl.LookAt(0.0, 0.0, away, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
        break;
    }
    return true;
}

bool CViewAngle::Project(CGL& gl, const double scene[3], double window[3]) const
{
    return gl.Project(scene[0], scene[1], scene[2], m_modelView.data(), m_projection.data(), m_viewport.data(),
                      &window[0], &window[1], &window[2]) != 0;
}

bool CViewAngle::Unproject(CGL& gl, const double window[3], double scene[3]) const
{
    return gl.UnProject(window[0], window[1], window[2], m_modelView.data(), m_projection.data(), m_viewport.data(),
                        &scene[0], &scene[1], &scene[2]) != 0;
}

} // namespace orvia
