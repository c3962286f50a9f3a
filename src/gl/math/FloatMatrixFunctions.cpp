#include "gl/math/FloatMatrixFunctions.h"

#include "gl/math/FloatVectorFunctions.h"

#include <cmath>

namespace
{

constexpr float kMinLength = 0.00001f;

void SetIdentity(Float4x4& m)
{
    for (int k = 0; k < 16; ++k)
        m.m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
}

void SetIdentity(Float3x3& m)
{
    for (int k = 0; k < 9; ++k)
        m.m[k] = (k % 4 == 0) ? 1.0f : 0.0f;
}

void SetZero(Float4x4& m)
{
    for (float& e : m.m)
        e = 0.0f;
}

// A unit vector perpendicular to the unit vector v.
Float3 Perpendicular(const Float3& v)
{
    // Cross with the coordinate axis least aligned with v.
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    Float3 axis(0.0f, 0.0f, 0.0f);
    if (ax <= ay && ax <= az)
        axis.x = 1.0f;
    else if (ay <= az)
        axis.y = 1.0f;
    else
        axis.z = 1.0f;
    Float3 p;
    Cross3(p, v, axis);
    Normalize3(p);
    return p;
}

} // namespace

void Add4x4(Float4x4& out, const Float4x4& a, const Float4x4& b)
{
    for (int k = 0; k < 16; ++k)
        out.m[k] = a.m[k] + b.m[k];
}

void Add4x4(Float4x4& out, const Float4x4& b)
{
    Add4x4(out, out, b);
}

void Add3x3(Float3x3& out, const Float3x3& a, const Float3x3& b)
{
    for (int k = 0; k < 9; ++k)
        out.m[k] = a.m[k] + b.m[k];
}

void Add3x3(Float3x3& out, const Float3x3& b)
{
    Add3x3(out, out, b);
}

void Mul4x4(Float4x4& out, const Float4x4& a, const Float4x4& b)
{
    if (&out != &a && &out != &b)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                out(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c)
                            + a(r, 3) * b(3, c);
        return;
    }
    out = a.Mul4x4(b);
}

void Mul3x3(Float3x3& out, const Float3x3& a, const Float3x3& b)
{
    Float3x3 r;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            r(i, c) = a(i, 0) * b(0, c) + a(i, 1) * b(1, c) + a(i, 2) * b(2, c);
    out = r;
}

void Transpose4x4(Float4x4& out, const Float4x4& m)
{
    if (&out == &m)
    {
        Transpose4x4(out);
        return;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = m(c, r);
}

void Transpose4x4(Float4x4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            const float t = m(r, c);
            m(r, c) = m(c, r);
            m(c, r) = t;
        }
}

void Transpose3x3(Float3x3& out, const Float3x3& m)
{
    if (&out == &m)
    {
        Transpose3x3(out);
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = m(c, r);
}

void Transpose3x3(Float3x3& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c)
        {
            const float t = m(r, c);
            m(r, c) = m(c, r);
            m(c, r) = t;
        }
}

float Det2x2(float a, float b, float c, float d)
{
    return a * d - b * c;
}

float Det3x3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
             float c3)
{
    return a1 * Det2x2(b2, b3, c2, c3) - b1 * Det2x2(a2, a3, c2, c3) + c1 * Det2x2(a2, a3, b2, b3);
}

float Det3x3(const Float3x3& m)
{
    return Det3x3(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

bool Invert4x4(Float4x4& out, const Float4x4& m)
{
    // Cofactor (r, c) = (-1)^(r+c) det of the 3x3 left when row r and column c go.
    Float4x4 adj;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float minor[9];
            int k = 0;
            for (int j = 0; j < 4; ++j) // columns of the minor, column order
                if (j != c)
                    for (int i = 0; i < 4; ++i)
                        if (i != r)
                            minor[k++] = m(i, j);
            const float cofactor = Det3x3(minor[0], minor[3], minor[6], minor[1], minor[4],
                                          minor[7], minor[2], minor[5], minor[8]);
            // The adjugate is the transposed cofactor matrix.
            adj(c, r) = ((r + c) % 2 == 0) ? cofactor : -cofactor;
        }
    const float det = m(0, 0) * adj(0, 0) + m(0, 1) * adj(1, 0) + m(0, 2) * adj(2, 0)
                      + m(0, 3) * adj(3, 0);
    if (det == 0.0f)
    {
        SetIdentity(out);
        return false;
    }
    const float inv = 1.0f / det;
    for (int k = 0; k < 16; ++k)
        out.m[k] = adj.m[k] * inv;
    return true;
}

bool Invert3x3(Float3x3& out, const Float3x3& m)
{
    Float3x3 adj;
    adj(0, 0) = Det2x2(m(1, 1), m(1, 2), m(2, 1), m(2, 2));
    adj(0, 1) = -Det2x2(m(0, 1), m(0, 2), m(2, 1), m(2, 2));
    adj(0, 2) = Det2x2(m(0, 1), m(0, 2), m(1, 1), m(1, 2));
    adj(1, 0) = -Det2x2(m(1, 0), m(1, 2), m(2, 0), m(2, 2));
    adj(1, 1) = Det2x2(m(0, 0), m(0, 2), m(2, 0), m(2, 2));
    adj(1, 2) = -Det2x2(m(0, 0), m(0, 2), m(1, 0), m(1, 2));
    adj(2, 0) = Det2x2(m(1, 0), m(1, 1), m(2, 0), m(2, 1));
    adj(2, 1) = -Det2x2(m(0, 0), m(0, 1), m(2, 0), m(2, 1));
    adj(2, 2) = Det2x2(m(0, 0), m(0, 1), m(1, 0), m(1, 1));
    const float det = m(0, 0) * adj(0, 0) + m(0, 1) * adj(1, 0) + m(0, 2) * adj(2, 0);
    if (det == 0.0f)
    {
        SetIdentity(out);
        return false;
    }
    const float inv = 1.0f / det;
    for (int k = 0; k < 9; ++k)
        out.m[k] = adj.m[k] * inv;
    return true;
}

void InvertRigid4x4(Float4x4& out, const Float4x4& m)
{
    Float4x4 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            r(i, j) = m(j, i);
        r(i, 3) = -(m(0, i) * m(0, 3) + m(1, i) * m(1, 3) + m(2, i) * m(2, 3));
    }
    r.m[3] = m.m[3];
    r.m[7] = m.m[7];
    r.m[11] = m.m[11];
    r.m[15] = m.m[15];
    out = r;
}

void Negate4x4(Float4x4& m)
{
    for (float& e : m.m)
        e = -e;
}

void Negate3x3(Float3x3& m)
{
    for (float& e : m.m)
        e = -e;
}

float Norm1Mat3(const Float3x3& m)
{
    float norm = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float sum = std::fabs(m(0, c)) + std::fabs(m(1, c)) + std::fabs(m(2, c));
        norm = sum > norm ? sum : norm;
    }
    return norm;
}

float NormInfMat3(const Float3x3& m)
{
    float norm = 0.0f;
    for (int r = 0; r < 3; ++r)
    {
        const float sum = std::fabs(m(r, 0)) + std::fabs(m(r, 1)) + std::fabs(m(r, 2));
        norm = sum > norm ? sum : norm;
    }
    return norm;
}

void SetMat4Rotation3x3(Float4x4& m, const Float3x3& r)
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            m(i, c) = r(i, c);
}

void GetMat4Rotation3x3(Float3x3& out, const Float4x4& m)
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            out(i, c) = m(i, c);
}

void SetMat4Diagonal(Float4x4& m, const Float3& d)
{
    m.m[0] = d.x;
    m.m[5] = d.y;
    m.m[10] = d.z;
}

void GetMat4Diagonal(Float3& out, const Float4x4& m)
{
    out = Float3(m.m[0], m.m[5], m.m[10]);
}

void SetMat4Translation(Float4x4& m, const Float3& t)
{
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
}

void GetMat4Translation(Float3& out, const Float4x4& m)
{
    out = Float3(m.m[12], m.m[13], m.m[14]);
}

void RotationMat3(Float3x3& out, const float& angle, const Float3& axis)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    out(0, 0) = x * x * t + c;
    out(1, 0) = x * y * t + z * s;
    out(2, 0) = x * z * t - y * s;
    out(0, 1) = x * y * t - z * s;
    out(1, 1) = y * y * t + c;
    out(2, 1) = y * z * t + x * s;
    out(0, 2) = x * z * t + y * s;
    out(1, 2) = y * z * t - x * s;
    out(2, 2) = z * z * t + c;
}

void RotationMat4(Float4x4& out, const float& angle, const Float3& axis)
{
    Float3x3 r;
    RotationMat3(r, angle, axis);
    SetMat4Rotation3x3(out, r);
}

void RotationBetweenMat3(Float3x3& out, const Float3& from, const Float3& to)
{
    Float3 v;
    Cross3(v, from, to);
    const float e = Dot3(from, to);
    const float lengthSquared = v.LengthSquared3();
    if (lengthSquared <= kMinLength && e < 0.0f)
    {
        // Opposite vectors: no unique plane, and the general formula would
        // give -I, a reflection. Turn half way round an axis perpendicular to
        // `from` instead: 2 a a^T - I.
        const Float3 a = Perpendicular(from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out(r, c) = 2.0f * a[r] * a[c] - (r == c ? 1.0f : 0.0f);
        return;
    }
    const float h = lengthSquared > kMinLength ? (1.0f - e) / lengthSquared : lengthSquared;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = h * v[r] * v[c] + (r == c ? e : 0.0f);
    out(0, 1) -= v.z;
    out(1, 0) += v.z;
    out(0, 2) += v.y;
    out(2, 0) -= v.y;
    out(1, 2) -= v.x;
    out(2, 1) += v.x;
}

void RotationBetweenMat4(Float4x4& out, const Float3& from, const Float3& to)
{
    Float3x3 r;
    RotationBetweenMat3(r, from, to);
    SetMat4Rotation3x3(out, r);
}

void LookAt(Float4x4& out, const Float3& eye, const Float3& centre, const Float3& up)
{
    Float3 z, x, y;
    Sub3(z, eye, centre);
    Normalize3(z);
    Cross3(x, up, z);
    Normalize3(x);
    Cross3(y, z, x);
    Normalize3(y);
    const Float3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
    {
        out(r, 0) = rows[r].x;
        out(r, 1) = rows[r].y;
        out(r, 2) = rows[r].z;
        out(r, 3) = -Dot3(rows[r], eye);
        out(3, r) = 0.0f;
    }
    out(3, 3) = 1.0f;
}

void Frustum(Float4x4& out, float left, float right, float bottom, float top, float zNear,
             float zFar)
{
    SetZero(out);
    if (left == right || bottom == top || zNear == zFar)
        return;
    out.m[0] = 2.0f * zNear / (right - left);
    out.m[5] = 2.0f * zNear / (top - bottom);
    out.m[8] = (right + left) / (right - left);
    out.m[9] = (top + bottom) / (top - bottom);
    out.m[10] = -(zFar + zNear) / (zFar - zNear);
    out.m[11] = -1.0f;
    out.m[14] = -2.0f * zFar * zNear / (zFar - zNear);
}

void Perspective(Float4x4& out, float fovy, float aspect, float zNear, float zFar)
{
    SetZero(out);
    const float tangent = std::tan(fovy * 0.008726646f);
    if (tangent == 0.0f || aspect == 0.0f || zNear == zFar)
        return;
    const float f = 1.0f / tangent;
    out.m[0] = f / aspect;
    out.m[5] = f;
    out.m[10] = (zFar + zNear) / (zNear - zFar);
    out.m[11] = -1.0f;
    out.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
}

void Ortho(Float4x4& out, float left, float right, float bottom, float top, float zNear,
           float zFar)
{
    SetZero(out);
    if (left == right || bottom == top || zNear == zFar)
        return;
    out.m[0] = 2.0f / (right - left);
    out.m[5] = 2.0f / (top - bottom);
    out.m[10] = -2.0f / (zFar - zNear);
    out.m[12] = -(right + left) / (right - left);
    out.m[13] = -(top + bottom) / (top - bottom);
    out.m[14] = -(zFar + zNear) / (zFar - zNear);
    out.m[15] = 1.0f;
}
