#include "models3d/cameras_lights/MatrixMirror.h"

#include "gl/CGL.h"

namespace orvia {

void MatrixMirror::LoadIdentity()
{
    if (m_gl) {
        m_gl->LoadIdentity();
    }
    m_matrix.LoadIdentity();
}

void MatrixMirror::Translate(double x, double y, double z)
{
    if (m_gl) {
        m_gl->Translatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    m_matrix.Translate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void MatrixMirror::Rotate(double degrees, double x, double y, double z)
{
    if (m_gl) {
        m_gl->Rotatef(static_cast<float>(degrees), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    m_matrix.Rotate(static_cast<float>(degrees), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void MatrixMirror::XYZRotate(double x, double y, double z)
{
    if (m_gl) {
        m_gl->XYZRotatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    if (static_cast<float>(x) != 0.0f) {
        m_matrix.Rotate(static_cast<float>(x), 1.0, 0.0, 0.0);
    }
    if (static_cast<float>(y) != 0.0f) {
        m_matrix.Rotate(static_cast<float>(y), 0.0, 1.0, 0.0);
    }
    if (static_cast<float>(z) != 0.0f) {
        m_matrix.Rotate(static_cast<float>(z), 0.0, 0.0, 1.0);
    }
}

void MatrixMirror::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    if (m_gl) {
        m_gl->Frustum(left, right, bottom, top, zNear, zFar);
    }
    m_matrix.Frustum(left, right, bottom, top, zNear, zFar);
}

void MatrixMirror::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    if (m_gl) {
        m_gl->Ortho(left, right, bottom, top, zNear, zFar);
    }
    m_matrix.Ortho(left, right, bottom, top, zNear, zFar);
}

void MatrixMirror::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    if (m_gl) {
        m_gl->Perspective(fovy, aspect, zNear, zFar);
    }
    m_matrix.Perspective(fovy, aspect, zNear, zFar);
}

void MatrixMirror::LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                          double upX, double upY, double upZ)
{
    if (m_gl) {
        m_gl->LookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    }
    m_matrix.LookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void MatrixMirror::PickMatrix(double x, double y, double width, double height, int viewport[4])
{
    if (m_gl) {
        m_gl->PickMatrix(x, y, width, height, viewport);
    }
    if (width <= 0.0 || height <= 0.0) {
        return;
    }
    m_matrix.Translate((viewport[2] - 2.0 * (x - viewport[0])) / width,
                       (viewport[3] - 2.0 * (y - viewport[1])) / height, 0.0);
    m_matrix.Scale(viewport[2] / width, viewport[3] / height, 1.0);
}

} // namespace orvia
