#include "gl/math/FloatVectorFunctions.h"

#include "gl/math/LcgRandom.h"

#include <cmath>

namespace
{

// Lengths not above this normalise to zero.
constexpr float kMinLength = 0.00001f;

// 1 / length, or 0 for a length not above kMinLength.
float InverseLength(float lengthSquared)
{
    const float len = std::sqrt(lengthSquared);
    return len > kMinLength ? 1.0f / len : 0.0f;
}

// Division by w unless w is nearly zero.
float ProjectionFactor(float w)
{
    return (-kMinLength < w && w < kMinLength) ? 1.0f : 1.0f / w;
}

} // namespace

void Cross3(Float3& out, const Float3& a, const Float3& b)
{
    out = Float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void MulAdd3(Float3& out, const Float3& a, const float& s)
{
    out = Float3(out.x + a.x * s, out.y + a.y * s, out.z + a.z * s);
}

void Scale3(Float3& out, const Float3& a, const float& s)
{
    out = Float3(a.x * s, a.y * s, a.z * s);
}

void Scale2(Float2& v, float s)
{
    v.x *= s;
    v.y *= s;
}

void Scale3InPlace(Float3& v, float s)
{
    v *= s;
}

void Scale4(Float4& v, float s)
{
    v = Float4(v.x * s, v.y * s, v.z * s, v.w * s);
}

void Mul3(Float3& out, const Float3& a, const Float3& b)
{
    out = Float3(a.x * b.x, a.y * b.y, a.z * b.z);
}

void Add3(Float3& out, const Float3& a, const Float3& b)
{
    out = Float3(a.x + b.x, a.y + b.y, a.z + b.z);
}

void Sub3(Float3& out, const Float3& a, const Float3& b)
{
    out = Float3(a.x - b.x, a.y - b.y, a.z - b.z);
}

void Negate3(Float3& v)
{
    v = Float3(-v.x, -v.y, -v.z);
}

void RemoveComponent3(Float3& v, const Float3& n)
{
    MulAdd3(v, n, -Dot3(v, n));
}

void Normalize2(Float2& v)
{
    Scale2(v, InverseLength(v.x * v.x + v.y * v.y));
}

void Normalize3(Float3& v)
{
    v.Normalize3();
}

void Normalize4(Float4& v)
{
    Scale4(v, InverseLength(Dot4(v, v)));
}

void Reflect3(Float3& out, const Float3& n, const Float3& v)
{
    const float twice = 2.0f * Dot3(n, v);
    out = Float3(twice * n.x - v.x, twice * n.y - v.y, twice * n.z - v.z);
}

float RandomSigned(CLcgRandom& random)
{
    return static_cast<float>(random.Next() - 16383) * 6.103888e-5f;
}

// ---- matrix x vector ----

void MulMat3Vec3(Float3& out, const Float3x3& m, const Float3& v)
{
    out = MulMat3Vec3(m, v);
}

Float3 MulMat3Vec3(const Float3x3& m, const Float3& v)
{
    const float* e = m.m;
    return Float3(e[0] * v.x + e[3] * v.y + e[6] * v.z, e[1] * v.x + e[4] * v.y + e[7] * v.z,
                  e[2] * v.x + e[5] * v.y + e[8] * v.z);
}

void MulVec3Mat3(Float3& out, const Float3& v, const Float3x3& m)
{
    out = MulVec3Mat3(v, m);
}

Float3 MulVec3Mat3(const Float3& v, const Float3x3& m)
{
    const float* e = m.m;
    return Float3(e[0] * v.x + e[1] * v.y + e[2] * v.z, e[3] * v.x + e[4] * v.y + e[5] * v.z,
                  e[6] * v.x + e[7] * v.y + e[8] * v.z);
}

void MulMat4Vec4(Float4& out, const Float4x4& m, const Float4& v)
{
    out = MulMat4Vec4(m, v);
}

Float4 MulMat4Vec4(const Float4x4& m, const Float4& v)
{
    const float* e = m.m;
    return Float4(e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
                  e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
                  e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
                  e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w);
}

void MulVec4Mat4(Float4& out, const Float4& v, const Float4x4& m)
{
    out = MulVec4Mat4(v, m);
}

Float4 MulVec4Mat4(const Float4& v, const Float4x4& m)
{
    const float* e = m.m;
    return Float4(e[0] * v.x + e[1] * v.y + e[2] * v.z + e[3] * v.w,
                  e[4] * v.x + e[5] * v.y + e[6] * v.z + e[7] * v.w,
                  e[8] * v.x + e[9] * v.y + e[10] * v.z + e[11] * v.w,
                  e[12] * v.x + e[13] * v.y + e[14] * v.z + e[15] * v.w);
}

void MulMat4Dir3(Float3& out, const Float4x4& m, const Float3& v)
{
    const float* e = m.m;
    out = Float3(e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
                 e[2] * v.x + e[6] * v.y + e[10] * v.z);
}

void MulDir3Mat4(Float3& out, const Float3& v, const Float4x4& m)
{
    const float* e = m.m;
    out = Float3(e[0] * v.x + e[1] * v.y + e[2] * v.z, e[4] * v.x + e[5] * v.y + e[6] * v.z,
                 e[8] * v.x + e[9] * v.y + e[10] * v.z);
}

void MulMat4Point3(Float3& out, const Float4x4& m, const Float3& p)
{
    const Float4 r = MulMat4Vec4(m, Float4(p.x, p.y, p.z, 1.0f));
    out = Float3(r.x, r.y, r.z);
}

void MulPoint3Mat4(Float3& out, const Float3& p, const Float4x4& m)
{
    const Float4 r = MulVec4Mat4(Float4(p.x, p.y, p.z, 1.0f), m);
    out = Float3(r.x, r.y, r.z);
}

void ProjectMat4Point3(Float3& out, const Float4x4& m, const Float3& p)
{
    const Float4 r = MulMat4Vec4(m, Float4(p.x, p.y, p.z, 1.0f));
    const float f = ProjectionFactor(r.w);
    out = Float3(r.x * f, r.y * f, r.z * f);
}

void ProjectPoint3Mat4(Float3& out, const Float3& p, const Float4x4& m)
{
    const Float4 r = MulVec4Mat4(Float4(p.x, p.y, p.z, 1.0f), m);
    const float f = ProjectionFactor(r.w);
    out = Float3(r.x * f, r.y * f, r.z * f);
}
