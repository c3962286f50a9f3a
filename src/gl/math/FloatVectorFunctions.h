#pragma once

// Vector functions of the free-function math library, results into the first
// argument (the output may also be an input). Normalisers zero any vector not
// longer than 0.00001.

#include "gl/math/Float2.h"
#include "gl/math/Float3.h"
#include "gl/math/Float3x3.h"
#include "gl/math/Float4.h"
#include "gl/math/Float4x4.h"
#include "gl/math/FloatQuat.h"

class CLcgRandom;

// ---- vectors ----
void Cross3(Float3& out, const Float3& a, const Float3& b);
inline float Dot3(const Float3& a, const Float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline void Dot3(float& out, const Float3& a, const Float3& b)
{
    out = Dot3(a, b);
}
inline float Dot4(const Float4& a, const Float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline void Dot4(float& out, const Float4& a, const Float4& b)
{
    out = Dot4(a, b);
}
inline float Dot4(const FloatQuat& a, const FloatQuat& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// out += a * s.
void MulAdd3(Float3& out, const Float3& a, const float& s);
// out = a * s.
void Scale3(Float3& out, const Float3& a, const float& s);
void Scale2(Float2& v, float s);
void Scale3InPlace(Float3& v, float s);
void Scale4(Float4& v, float s);
// Component-wise product.
void Mul3(Float3& out, const Float3& a, const Float3& b);
void Add3(Float3& out, const Float3& a, const Float3& b);
void Sub3(Float3& out, const Float3& a, const Float3& b);
void Negate3(Float3& v);
// v -= n * (v . n): removes the part of v along the unit vector n.
void RemoveComponent3(Float3& v, const Float3& n);
void Normalize2(Float2& v);
void Normalize3(Float3& v);
void Normalize4(Float4& v);
inline float Length3(const Float3& v)
{
    return v.Length3();
}
inline float LengthSquared3(const Float3& v)
{
    return v.LengthSquared3();
}
// out = 2 (n . v) n - v: v mirrored about the unit normal n.
void Reflect3(Float3& out, const Float3& n, const Float3& v);
// (next - 16383) * 6.103888e-5 from the caller's generator: -1 to 16384/16383.
float RandomSigned(CLcgRandom& random);

// ---- matrix x vector ----
// M x v and v x M (the transpose applied).
void MulMat3Vec3(Float3& out, const Float3x3& m, const Float3& v);
Float3 MulMat3Vec3(const Float3x3& m, const Float3& v);
void MulVec3Mat3(Float3& out, const Float3& v, const Float3x3& m);
Float3 MulVec3Mat3(const Float3& v, const Float3x3& m);
void MulMat4Vec4(Float4& out, const Float4x4& m, const Float4& v);
Float4 MulMat4Vec4(const Float4x4& m, const Float4& v);
void MulVec4Mat4(Float4& out, const Float4& v, const Float4x4& m);
Float4 MulVec4Mat4(const Float4& v, const Float4x4& m);
// Upper-left 3x3 x v, and its transpose x v.
void MulMat4Dir3(Float3& out, const Float4x4& m, const Float3& v);
void MulDir3Mat4(Float3& out, const Float3& v, const Float4x4& m);
// M x (p, 1) without division, and the row form (x*m0 + y*m1 + z*m2 + m3, ...).
void MulMat4Point3(Float3& out, const Float4x4& m, const Float3& p);
void MulPoint3Mat4(Float3& out, const Float3& p, const Float4x4& m);
// The same divided by the resulting w, unless |w| < 0.00001.
void ProjectMat4Point3(Float3& out, const Float4x4& m, const Float3& p);
void ProjectPoint3Mat4(Float3& out, const Float3& p, const Float4x4& m);
