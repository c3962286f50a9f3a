#pragma once

// CLocalMatrix: the renderer's own copy of one native context's fixed-function
// matrix state: the model-view, projection and texture stacks, the current
// matrix mode and the viewport. The renderer applies every matrix call to this
// copy as well, so that matrix and viewport queries are answered without
// asking the hardware. Owned by the context's data; used under its lock.
//
// Every matrix operation works on the top matrix of the current stack and does
// nothing when that stack is empty. Push and pop keep OpenGL's rules, so that
// the copy stays in step with the driver even when a caller's pushes and pops
// do not balance: a push on a full stack and a pop of a stack's last matrix
// are refused (the driver reports GL_STACK_OVERFLOW or GL_STACK_UNDERFLOW and
// changes nothing) and answer false.

#include "gl/GLMatrixStack.h"

#include <cstddef>

class CLocalMatrix
{
public:
    // Stack depths of the host driver (Mesa): 32 model-view, 32 projection,
    // 10 texture matrices.
    static constexpr size_t kModelViewDepth = 32;
    static constexpr size_t kProjectionDepth = 32;
    static constexpr size_t kTextureDepth = 10;

    CLocalMatrix();
    virtual ~CLocalMatrix();
    CLocalMatrix(const CLocalMatrix&) = delete;
    CLocalMatrix& operator=(const CLocalMatrix&) = delete;

    // Stores the mode; GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE select their
    // stack, any other mode is stored and keeps the current stack.
    void MatrixMode(unsigned int mode);
    unsigned int GetMatrixMode() const { return m_mode; }

    void LoadIdentity();
    void LoadMatrixd(const double elements[16]);
    void MultMatrixd(const double elements[16]);
    void Scalef(float x, float y, float z);
    void Translatef(float x, float y, float z);
    void Rotatef(float angle, float x, float y, float z);
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
    void Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
    void Perspective(double fovy, double aspect, double zNear, double zFar);
    void LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                double centreZ, double upX, double upY, double upZ);

    void Viewport(int x, int y, int width, int height);
    // Writes x, y, width, height when the width or the height is not 0;
    // otherwise leaves the array as it is.
    void GetViewport(int viewport[4]) const;

    // For GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX and GL_TEXTURE_MATRIX the
    // top matrix of that stack (whatever the current mode), column by column;
    // any other name, or an empty stack, writes nothing. True when written.
    bool GetFloatv(unsigned int name, float elements[16]) const;
    bool GetDoublev(unsigned int name, double elements[16]) const;

    // GLMatrix::Origin and GLMatrix::Transform on the top model-view matrix,
    // whatever the current mode.
    void Origin(float* x, float* y, float* z) const;
    void Transform(float* x, float* y, float* z) const;

    // Push: a copy of the current stack's top; false (nothing changed) when
    // the stack is full. Pop: false (nothing changed) when only one matrix
    // is left.
    bool PushMatrix();
    bool PopMatrix();

    // The renderer may give its own depth limits (each at least 1).
    void SetDepthLimits(size_t modelView, size_t projection, size_t texture);

    GLMatrixStack& ModelViewStack() { return m_modelView; }
    GLMatrixStack& ProjectionStack() { return m_projection; }
    GLMatrixStack& TextureStack() { return m_texture; }
    GLMatrixStack& CurrentStack() { return *m_current; }

private:
    GLMatrix* CurrentTop() const { return m_current->TopMatrix(); }
    const GLMatrixStack* StackForQuery(unsigned int name) const;
    size_t DepthLimit(const GLMatrixStack* stack) const;

    unsigned int m_mode;
    GLMatrixStack* m_current;
    GLMatrixStack m_modelView;
    GLMatrixStack m_projection;
    GLMatrixStack m_texture;
    int m_viewport[4] = {0, 0, 0, 0};
    size_t m_depthLimits[3] = {kModelViewDepth, kProjectionDepth, kTextureDepth};
};
