#include "gl/math/FloatQuatFunctions.h"

#include "gl/math/FloatGeometry.h"
#include "gl/math/FloatVectorFunctions.h"

#include <cmath>

namespace
{

constexpr float kThreshold = 0.00001f;
constexpr float kPi = 3.14159265358979f;

FloatQuat Blend(float w1, const FloatQuat& a, float w2, const FloatQuat& b)
{
    return FloatQuat(w1 * a.x + w2 * b.x, w1 * a.y + w2 * b.y, w1 * a.z + w2 * b.z,
                     w1 * a.w + w2 * b.w);
}

} // namespace

void QuatFromAxisAngle(FloatQuat& out, const Float3& axis, float angle)
{
    Float3 n = axis;
    Normalize3(n);
    const float s = std::sin(angle * 0.5f);
    out = FloatQuat(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
}

void QuatMul(FloatQuat& out, const FloatQuat& a, const FloatQuat& b)
{
    FloatQuat r = a;
    r.QuatMul(b);
    out = r;
}

void QuatMulReversed(FloatQuat& out, const FloatQuat& a, const FloatQuat& b)
{
    QuatMul(out, b, a);
}

void QuatConjugate(FloatQuat& out, const FloatQuat& q)
{
    q.QuatConjugate(out);
}

void QuatNormalize(FloatQuat& q)
{
    const float len = std::sqrt(Dot4(q, q));
    if (len > 0.0f)
        q = Blend(1.0f / len, q, 0.0f, q);
}

void QuatFromMat3(FloatQuat& out, const Float3x3& m)
{
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        out.w = s * 0.5f;
        s = 0.5f / s;
        out.x = (m(2, 1) - m(1, 2)) * s;
        out.y = (m(0, 2) - m(2, 0)) * s;
        out.z = (m(1, 0) - m(0, 1)) * s;
        return;
    }
    // Work from the largest diagonal element for accuracy.
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    static const int next[3] = {1, 2, 0};
    const int j = next[i], k = next[j];
    float q[3];
    float s = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    q[i] = s * 0.5f;
    s = 0.5f / s;
    out.w = (m(k, j) - m(j, k)) * s;
    q[j] = (m(j, i) + m(i, j)) * s;
    q[k] = (m(k, i) + m(i, k)) * s;
    out.x = q[0];
    out.y = q[1];
    out.z = q[2];
}

void QuatFromMat4(FloatQuat& out, const Float4x4& m)
{
    Float3x3 r;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            r(i, c) = m(i, c);
    QuatFromMat3(out, r);
}

void QuatToMat3(Float3x3& out, const FloatQuat& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    out(1, 0) = 2.0f * (x * y + w * z);
    out(2, 0) = 2.0f * (x * z - w * y);
    out(0, 1) = 2.0f * (x * y - w * z);
    out(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    out(2, 1) = 2.0f * (y * z + w * x);
    out(0, 2) = 2.0f * (x * z + w * y);
    out(1, 2) = 2.0f * (y * z - w * x);
    out(2, 2) = 1.0f - 2.0f * (x * x + y * y);
}

void QuatToMat4(Float4x4& out, const FloatQuat& q)
{
    Float3x3 r;
    QuatToMat3(r, q);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            out(i, c) = r(i, c);
}

void QuatSlerp(FloatQuat& out, float t, const FloatQuat& q1, const FloatQuat& q2)
{
    float c = Dot4(q1, q2);
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    const float theta = std::acos(c);
    if (std::fabs(theta) < kThreshold)
    {
        out = q1;
        return;
    }
    const float s = std::sin(theta);
    if (s < kThreshold)
    {
        // Opposite: every great circle through q1 reaches q2 = -q1; take the
        // one through a perpendicular quaternion rather than divide by ~0.
        const FloatQuat perpendicular(-q1.y, q1.x, -q1.w, q1.z);
        out = Blend(std::sin((0.5f - t) * kPi), q1, std::sin(t * kPi), perpendicular);
        return;
    }
    out = Blend(std::sin((1.0f - t) * theta) / s, q1, std::sin(t * theta) / s, q2);
}

void Trackball(FloatQuat& out, const Float2& point1, const Float2& point2, float radius)
{
    // No drag, or no ball: no rotation.
    if ((point1.x == point2.x && point1.y == point2.y) || !(radius > 0.0f))
    {
        out = FloatQuat(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    const Float3 p1(point1.x, point1.y, TrackballProject(radius, point1.x, point1.y));
    const Float3 p2(point2.x, point2.y, TrackballProject(radius, point2.x, point2.y));
    Float3 axis, d;
    Cross3(axis, p1, p2);
    Sub3(d, p1, p2);
    float s = d.Length3() / radius;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    QuatFromAxisAngle(out, axis, 2.0f * std::asin(s));
}
