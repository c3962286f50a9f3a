#include "gl/LocalMatrix.h"

#include "platform/egl/GLHeaders.h"

#include <algorithm>

CLocalMatrix::CLocalMatrix() : m_mode(GL_MODELVIEW), m_current(&m_modelView) {}

CLocalMatrix::~CLocalMatrix() = default;

void CLocalMatrix::MatrixMode(unsigned int mode)
{
    m_mode = mode;
    switch (mode) {
    case GL_MODELVIEW: m_current = &m_modelView; break;
    case GL_PROJECTION: m_current = &m_projection; break;
    case GL_TEXTURE: m_current = &m_texture; break;
    default: break;
    }
}

void CLocalMatrix::LoadIdentity()
{
    if (GLMatrix* m = CurrentTop())
        m->LoadIdentity();
}

void CLocalMatrix::LoadMatrixd(const double elements[16])
{
    if (GLMatrix* m = CurrentTop())
        m->LoadMatrix(elements);
}

void CLocalMatrix::MultMatrixd(const double elements[16])
{
    if (GLMatrix* m = CurrentTop())
        m->MultMatrix(elements);
}

void CLocalMatrix::Scalef(float x, float y, float z)
{
    if (GLMatrix* m = CurrentTop())
        m->Scale(x, y, z);
}

void CLocalMatrix::Translatef(float x, float y, float z)
{
    if (GLMatrix* m = CurrentTop())
        m->Translate(x, y, z);
}

void CLocalMatrix::Rotatef(float angle, float x, float y, float z)
{
    if (GLMatrix* m = CurrentTop())
        m->Rotate(angle, x, y, z);
}

void CLocalMatrix::Ortho(double left, double right, double bottom, double top, double zNear,
                         double zFar)
{
    if (GLMatrix* m = CurrentTop())
        m->Ortho(left, right, bottom, top, zNear, zFar);
}

void CLocalMatrix::Frustum(double left, double right, double bottom, double top, double zNear,
                           double zFar)
{
    if (GLMatrix* m = CurrentTop())
        m->Frustum(left, right, bottom, top, zNear, zFar);
}

void CLocalMatrix::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    if (GLMatrix* m = CurrentTop())
        m->Perspective(fovy, aspect, zNear, zFar);
}

void CLocalMatrix::LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                          double centreZ, double upX, double upY, double upZ)
{
    if (GLMatrix* m = CurrentTop())
        m->LookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void CLocalMatrix::Viewport(int x, int y, int width, int height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void CLocalMatrix::GetViewport(int viewport[4]) const
{
    if (m_viewport[2] == 0 && m_viewport[3] == 0)
        return;
    std::copy(m_viewport, m_viewport + 4, viewport);
}

const GLMatrixStack* CLocalMatrix::StackForQuery(unsigned int name) const
{
    switch (name) {
    case GL_MODELVIEW_MATRIX: return &m_modelView;
    case GL_PROJECTION_MATRIX: return &m_projection;
    case GL_TEXTURE_MATRIX: return &m_texture;
    default: return nullptr;
    }
}

bool CLocalMatrix::GetFloatv(unsigned int name, float elements[16]) const
{
    const GLMatrixStack* stack = StackForQuery(name);
    const GLMatrix* m = stack ? stack->TopMatrix() : nullptr;
    if (!m)
        return false;
    m->GetMatrix(elements);
    return true;
}

bool CLocalMatrix::GetDoublev(unsigned int name, double elements[16]) const
{
    const GLMatrixStack* stack = StackForQuery(name);
    const GLMatrix* m = stack ? stack->TopMatrix() : nullptr;
    if (!m)
        return false;
    m->GetMatrix(elements);
    return true;
}

void CLocalMatrix::Origin(float* x, float* y, float* z) const
{
    if (const GLMatrix* m = m_modelView.TopMatrix())
        m->Origin(x, y, z);
}

void CLocalMatrix::Transform(float* x, float* y, float* z) const
{
    if (const GLMatrix* m = m_modelView.TopMatrix())
        m->Transform(x, y, z);
}

size_t CLocalMatrix::DepthLimit(const GLMatrixStack* stack) const
{
    if (stack == &m_projection)
        return m_depthLimits[1];
    if (stack == &m_texture)
        return m_depthLimits[2];
    return m_depthLimits[0];
}

bool CLocalMatrix::PushMatrix()
{
    if (m_current->Depth() >= DepthLimit(m_current))
        return false;
    m_current->Push();
    return true;
}

bool CLocalMatrix::PopMatrix()
{
    if (m_current->Depth() <= 1)
        return false;
    m_current->Pop();
    return true;
}

void CLocalMatrix::SetDepthLimits(size_t modelView, size_t projection, size_t texture)
{
    m_depthLimits[0] = std::max<size_t>(modelView, 1);
    m_depthLimits[1] = std::max<size_t>(projection, 1);
    m_depthLimits[2] = std::max<size_t>(texture, 1);
}
