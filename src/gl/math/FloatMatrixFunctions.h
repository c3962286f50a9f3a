#pragma once

// Matrix functions of the free-function math library (column order, column
// vectors, angles in radians unless noted). Results go into the first
// argument; the sums and products accept an output that is also an input.

#include "gl/math/Float3.h"
#include "gl/math/Float3x3.h"
#include "gl/math/Float4x4.h"

void Add4x4(Float4x4& out, const Float4x4& a, const Float4x4& b);
void Add4x4(Float4x4& out, const Float4x4& b);
void Add3x3(Float3x3& out, const Float3x3& a, const Float3x3& b);
void Add3x3(Float3x3& out, const Float3x3& b);
// out = a x b.
void Mul4x4(Float4x4& out, const Float4x4& a, const Float4x4& b);
void Mul3x3(Float3x3& out, const Float3x3& a, const Float3x3& b);
void Transpose4x4(Float4x4& out, const Float4x4& m);
void Transpose4x4(Float4x4& m);
void Transpose3x3(Float3x3& out, const Float3x3& m);
void Transpose3x3(Float3x3& m);

float Det2x2(float a, float b, float c, float d);
// Determinant of the rows (a1 a2 a3), (b1 b2 b3), (c1 c2 c3).
float Det3x3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
             float c3);
float Det3x3(const Float3x3& m);
// Adjugate / determinant. A singular matrix (determinant exactly 0) has no
// inverse: out becomes identity and the result is false.
bool Invert4x4(Float4x4& out, const Float4x4& m);
bool Invert3x3(Float3x3& out, const Float3x3& m);
// 3x3 transposed, translation -R^T t, elements 3, 7, 11, 15 copied.
void InvertRigid4x4(Float4x4& out, const Float4x4& m);
void Negate4x4(Float4x4& m);
void Negate3x3(Float3x3& m);
// Largest absolute column sum and largest absolute row sum.
float Norm1Mat3(const Float3x3& m);
float NormInfMat3(const Float3x3& m);

// Upper-left 3x3, diagonal (elements 0, 5, 10) and translation of a 4x4.
void SetMat4Rotation3x3(Float4x4& m, const Float3x3& r);
void GetMat4Rotation3x3(Float3x3& out, const Float4x4& m);
void SetMat4Diagonal(Float4x4& m, const Float3& d);
void GetMat4Diagonal(Float3& out, const Float4x4& m);
void SetMat4Translation(Float4x4& m, const Float3& t);
void GetMat4Translation(Float3& out, const Float4x4& m);

// glRotate's 3x3 for an angle in radians about a unit axis (into a 3x3, or
// the upper-left of a 4x4).
void RotationMat3(Float3x3& out, const float& angle, const Float3& axis);
void RotationMat4(Float4x4& out, const float& angle, const Float3& axis);
// Rotation taking the unit vector `from` onto the unit vector `to`.
void RotationBetweenMat3(Float3x3& out, const Float3& from, const Float3& to);
void RotationBetweenMat4(Float4x4& out, const Float3& from, const Float3& to);
// Viewing matrix of an eye looking at `centre` with `up` upwards.
void LookAt(Float4x4& out, const Float3& eye, const Float3& centre, const Float3& up);
// glFrustum, gluPerspective (vertical field of view in degrees) and glOrtho.
// Degenerate bounds (an empty volume, which would divide by zero) give the
// all-zero matrix.
void Frustum(Float4x4& out, float left, float right, float bottom, float top, float zNear,
             float zFar);
void Perspective(Float4x4& out, float fovy, float aspect, float zNear, float zFar);
void Ortho(Float4x4& out, float left, float right, float bottom, float top, float zNear,
           float zFar);
