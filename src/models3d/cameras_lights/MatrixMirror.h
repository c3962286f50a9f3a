#pragma once

// MatrixMirror: loads one GL matrix (projection or modelview) through a CGL
// and computes the same matrix alongside in double precision, so that a
// camera knows the matrices it loaded without asking the driver, and a
// recording CGL in tests still yields the matrices.
//
// Every operation first goes to GL (on the matrix mode the caller selected),
// then multiplies the mirror on the right, as OpenGL does. The mirror starts
// at the identity. A mirror made without a CGL only computes: a camera
// asked for its matrices at another frame leaves GL alone.

#include "gl/TGLMatrix.h"

class CGL;

namespace orvia {

class MatrixMirror
{
public:
    explicit MatrixMirror(CGL& gl) : m_gl(&gl) {}
    MatrixMirror() = default;

    void LoadIdentity();
    void Translate(double x, double y, double z);
    void Rotate(double degrees, double x, double y, double z);
    // About X, then Y, then Z, each step skipped when its angle is 0.
    void XYZRotate(double x, double y, double z);
    void Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
    void Perspective(double fovy, double aspect, double zNear, double zFar);
    void LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
                double upY, double upZ);
    // A pick region of width × height pixels centred on (x, y) in the
    // viewport (x, y, width, height); a region without area does nothing.
    void PickMatrix(double x, double y, double width, double height, int viewport[4]);

    // The mirrored matrix, column order.
    void Get(double matrix[16]) const { m_matrix.GetMatrix(matrix); }

private:
    CGL* m_gl = nullptr; // null: compute only
    TGLMatrix<double> m_matrix;
};

} // namespace orvia
