#pragma once

// Quaternion functions of the free-function math library (angles in
// radians). Results go into the first argument, which may be an input.

#include "gl/math/Float2.h"
#include "gl/math/Float3.h"
#include "gl/math/Float3x3.h"
#include "gl/math/Float4x4.h"
#include "gl/math/FloatQuat.h"

// (axis * sin(angle / 2), cos(angle / 2)), the axis normalised first.
void QuatFromAxisAngle(FloatQuat& out, const Float3& axis, float angle);
// out = a * b and out = b * a.
void QuatMul(FloatQuat& out, const FloatQuat& a, const FloatQuat& b);
void QuatMulReversed(FloatQuat& out, const FloatQuat& a, const FloatQuat& b);
void QuatConjugate(FloatQuat& out, const FloatQuat& q);
// Divides by the length when it is above 0.
void QuatNormalize(FloatQuat& q);
// Rotation quaternion of a rotation matrix (or of a 4x4's upper-left 3x3).
void QuatFromMat3(FloatQuat& out, const Float3x3& m);
void QuatFromMat4(FloatQuat& out, const Float4x4& m);
// Rotation matrix of a unit quaternion (into the upper-left of a 4x4).
void QuatToMat3(Float3x3& out, const FloatQuat& q);
void QuatToMat4(Float4x4& out, const FloatQuat& q);
// Spherical interpolation from q1 (t = 0) to q2 (t = 1) on the arc between
// them (no shortest-arc flip, no normalisation). Opposite quaternions turn
// half way round through a perpendicular one.
void QuatSlerp(FloatQuat& out, float t, const FloatQuat& q1, const FloatQuat& q2);
// Virtual trackball: the rotation that drags point1 to point2 (window
// coordinates scaled to [-1, 1]) on a ball of the given radius.
void Trackball(FloatQuat& out, const Float2& point1, const Float2& point2, float radius);
