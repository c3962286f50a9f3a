#pragma once

// TGLMatrix<T>: a 4x4 matrix with the OpenGL fixed-function matrix operations,
// the matrix type of the rendering layer (double precision; the drawing code's
// float CMatrix4f is a separate type).
//
// Conventions, as OpenGL's: vectors are columns, so the matrix maps a point p
// to M * p and the translation sits in column 3; every operation multiplies
// on the right (M becomes M * A); arrays exchanged with OpenGL hold the 16
// elements column by column (array index c * 4 + r); angles are in degrees.
// Degrees convert with the factor 3.1415926535897 / 180, the factor the
// renderer hardware uses, so that both sides compute the same matrices.
//
// Degenerate arguments that OpenGL or GLU refuse (a zero rotation axis, a
// frustum or box of zero extent, a frustum with a non-positive near or far
// plane, a perspective of zero field or aspect) leave the matrix unchanged,
// as the driver leaves its matrix unchanged.
//
// The valid flag is set by construction and by Valid(bool); no operation reads
// it. Instantiated for double in TGLMatrix.cpp.

#include "gl/StlMatrix.h"

template <typename T>
class TGLMatrix : public stl_matrix::math::matrix<T>
{
public:
    // Degrees to radians.
    static constexpr T kDegreesToRadians = T(3.1415926535897) / T(180);

    // Identity, valid.
    TGLMatrix();
    // Copies the elements; the copy is valid.
    TGLMatrix(const TGLMatrix& other);
    // Copies the elements and the flag.
    TGLMatrix& operator=(const TGLMatrix& other);
    virtual ~TGLMatrix();

    void Valid(bool valid) { m_valid = valid; }
    bool Valid() const { return m_valid; }

    void LoadIdentity();
    // Element (r, c) = array[c * 4 + r].
    void LoadMatrix(const T elements[16]);
    void GetMatrix(T elements[16]) const;
    // M * A, A read like LoadMatrix.
    void MultMatrix(const T elements[16]);

    // M * translation.
    void Translate(T x, T y, T z);
    // M * diag(x, y, z, 1): columns 0 to 2 scaled over all four rows, zero and
    // negative factors included (a factor of -1 mirrors).
    void Scale(T x, T y, T z);
    // M * rotation by the angle (degrees) about the axis (x, y, z); the exact
    // unit axes take the one-axis paths.
    void Rotate(T angle, T x, T y, T z);
    void Frustum(T left, T right, T bottom, T top, T zNear, T zFar);
    void Ortho(T left, T right, T bottom, T top, T zNear, T zFar);
    // fovy in degrees.
    void Perspective(T fovy, T aspect, T zNear, T zFar);
    void LookAt(T eyeX, T eyeY, T eyeZ, T centreX, T centreY, T centreZ, T upX, T upY, T upZ);

protected:
    // M * rotation about one axis (degrees).
    void RotateX(T angle);
    void RotateY(T angle);
    void RotateZ(T angle);

    // M * A for a 4x4 A given row by row.
    void MultiplyRight(const T rowMajor[16]);

private:
    using Base = stl_matrix::math::matrix<T>;

    bool m_valid = true;
};

extern template class TGLMatrix<double>;
