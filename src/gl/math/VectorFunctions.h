#pragma once

// Free operations on three-float values given as separate floats (the 3D
// motion path and the canvas view use them), and scalar helpers.

#include "gl/math/Matrix4f.h"
#include "gl/math/Vector3f.h"

// (x2 - x1, y2 - y1, z2 - z1).
CVector3f PointDifference(float x1, float y1, float z1, float x2, float y2, float z2);
float PointDistance(float x1, float y1, float z1, float x2, float y2, float z2);
float VectorLength(float x, float y, float z);
float VectorDot(float x1, float y1, float z1, float x2, float y2, float z2);
CVector3f VectorCross(float x1, float y1, float z1, float x2, float y2, float z2);
// (x, y, z) / length; a zero vector stays zero.
CVector3f VectorNormalized(float x, float y, float z);
// Projection of the first vector on the direction of the second; zero when
// the second vector is zero.
CVector3f VectorProjected(float x1, float y1, float z1, float x2, float y2, float z2);
// The transposed upper-left 3x3 of a column-order double matrix applied to
// (x, y, z): (x*m0 + y*m1 + z*m2, x*m4 + y*m5 + z*m6, x*m8 + y*m9 + z*m10).
CVector3f TransformByRowMajorDouble(float x, float y, float z, const double m[16]);

// low when value < low, high when value > high, else value.
template <typename T>
constexpr T Clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

// -FLT_EPSILON < value < FLT_EPSILON.
bool IsNearZero(double value);

// Transforms the three points (x, y, z, w) by the matrix and answers whether
// p1 . (p2 x p3) of the results is not negative: for a triangle in front of
// the eye, whether its corners run clockwise as seen from the eye.
bool IsTriangleClockwise(const float p1[4], const float p2[4], const float p3[4], CMatrix4f m);
