#include "output/ViewAngle.h"

#include "gl/CGL.h"
#include "platform/gl/GLHeaders.h"

#include <algorithm>

namespace orvia {

namespace {
constexpr double kNear = -2000.0;
constexpr double kFar = 2000.0;
} // namespace

CViewAngle::CViewAngle()
{
    SetPixelProjection();
}

CViewAngle::CViewAngle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SetViewport(x, y, width, height);
}

void CViewAngle::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A viewport without area would give a singular projection.
    m_viewport = {x, y, std::max(width, 1), std::max(height, 1)};
    if (!m_ownProjection)
        SetPixelProjection();
}

void CViewAngle::GetViewport(int32_t viewport[4]) const
{
    std::copy(m_viewport.begin(), m_viewport.end(), viewport);
}

void CViewAngle::SetProjection(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_projection.begin());
    m_ownProjection = true;
}

void CViewAngle::SetPixelProjection()
{
    // glOrtho(0, width, 0, height, near, far) written out.
    const double width = m_viewport[2];
    const double height = m_viewport[3];
    m_projection = {2.0 / width, 0.0, 0.0, 0.0,
                    0.0, 2.0 / height, 0.0, 0.0,
                    0.0, 0.0, -2.0 / (kFar - kNear), 0.0,
                    -1.0, -1.0, -(kFar + kNear) / (kFar - kNear), 1.0};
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
    case 1: // top
        gl->Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
        gl->Translatef(0.0f, 0.0f, -2.0f);
        break;
    case 2: // user
        gl->Rotatef(45.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 3: // left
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
    gl.MatrixMode(GL_PROJECTION);
    if (apply) {
        gl.PushMatrix();
        gl.LoadMatrixd(m_projection.data());
    } else {
        gl.PopMatrix();
    }
    gl.MatrixMode(GL_MODELVIEW);
}

} // namespace orvia
