#include "gl/math/Matrix4f.h"

#include "gl/math/Vector3f.h"

#include <cmath>

namespace
{

// Degrees to radians for the rotation builders.
constexpr double kDegToRad = 0.017453292519943295;
// Radians to degrees as the Euler getter computes it (180 / pi in two steps).
constexpr double kInvPi = 0.3183098861837907;

} // namespace

void CMatrix4f::SetElements(float e0, float e1, float e2, float e3, float e4, float e5, float e6,
                            float e7, float e8, float e9, float e10, float e11, float e12,
                            float e13, float e14, float e15)
{
    const float e[16] = {e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15};
    Set(e);
}

void CMatrix4f::SetFromDoubles(const double elements[16])
{
    for (int k = 0; k < 16; ++k)
        m_e[k] = static_cast<float>(elements[k]);
}

int CMatrix4f::SetElement(int index, float value)
{
    if (index >= 0 && index < 16)
        m_e[index] = value;
    return index;
}

float* CMatrix4f::GetRow(float out[4], int row) const
{
    const bool valid = row >= 0 && row < 4;
    for (int c = 0; c < 4; ++c)
        out[c] = valid ? m_e[row + 4 * c] : 0.0f;
    return out;
}

float* CMatrix4f::GetColumn(float out[4], int column) const
{
    const bool valid = column >= 0 && column < 4;
    for (int r = 0; r < 4; ++r)
        out[r] = valid ? m_e[4 * column + r] : 0.0f;
    return out;
}

CMatrix4f& CMatrix4f::SetIdentity()
{
    SetZero();
    m_e[0] = m_e[5] = m_e[10] = m_e[15] = 1.0f;
    return *this;
}

CMatrix4f& CMatrix4f::SetZero()
{
    for (float& e : m_e)
        e = 0.0f;
    return *this;
}

// ---- arithmetic ----

CMatrix4f& CMatrix4f::Add(CMatrix4f& out, const CMatrix4f& other) const
{
    for (int k = 0; k < 16; ++k)
        out.m_e[k] = m_e[k] + other.m_e[k];
    return out;
}

CMatrix4f& CMatrix4f::Subtract(CMatrix4f& out, const CMatrix4f& other) const
{
    for (int k = 0; k < 16; ++k)
        out.m_e[k] = m_e[k] - other.m_e[k];
    return out;
}

CMatrix4f& CMatrix4f::Scale(CMatrix4f& out, float s) const
{
    for (int k = 0; k < 16; ++k)
        out.m_e[k] = m_e[k] * s;
    return out;
}

CMatrix4f& CMatrix4f::Divide(CMatrix4f& out, float s) const
{
    if (s == 0.0f || s == 1.0f)
    {
        out = *this;
        return out;
    }
    return Scale(out, 1.0f / s);
}

CMatrix4f& CMatrix4f::Negated(CMatrix4f& out) const
{
    for (int k = 0; k < 16; ++k)
        out.m_e[k] = -m_e[k];
    return out;
}

bool CMatrix4f::IsEqual(const CMatrix4f& other) const
{
    for (int k = 0; k < 16; ++k)
        if (m_e[k] != other.m_e[k])
            return false;
    return true;
}

// ---- transforming vectors ----

float* CMatrix4f::RotateVector(float out[3], const float v[3]) const
{
    const float x = v[0], y = v[1], z = v[2];
    out[0] = m_e[0] * x + m_e[4] * y + m_e[8] * z;
    out[1] = m_e[1] * x + m_e[5] * y + m_e[9] * z;
    out[2] = m_e[2] * x + m_e[6] * y + m_e[10] * z;
    return out;
}

float* CMatrix4f::InverseRotateVector(float out[3], const float v[3]) const
{
    const float x = v[0], y = v[1], z = v[2];
    out[0] = m_e[0] * x + m_e[1] * y + m_e[2] * z;
    out[1] = m_e[4] * x + m_e[5] * y + m_e[6] * z;
    out[2] = m_e[8] * x + m_e[9] * y + m_e[10] * z;
    return out;
}

float* CMatrix4f::AddTranslation(float out[3], const float v[3]) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] + m_e[12 + i];
    return out;
}

float* CMatrix4f::SubtractTranslation(float out[3], const float v[3]) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] - m_e[12 + i];
    return out;
}

// ---- inversion and transposition ----

CMatrix4f& CMatrix4f::Transposed(CMatrix4f& out) const
{
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * r + c] = m_e[4 * c + r];
    out.Set(t);
    return out;
}

CMatrix4f& CMatrix4f::GetInverseTranspose(CMatrix4f& out) const
{
    // m(r, c) is element 4c + r. Pass one: the 2x2 minors of columns 2 and 3
    // (products of pairs from elements 8-15) give the cofactors of columns 0
    // and 1; pass two: the minors of columns 0 and 1 give those of columns 2
    // and 3. The cofactor of element k is stored at position k.
    const float* m = m_e;
    float cof[16];

    // Minors of columns 2, 3 for the row pairs (01, 02, 03, 12, 13, 23).
    const float l01 = m[8] * m[13] - m[9] * m[12];
    const float l02 = m[8] * m[14] - m[10] * m[12];
    const float l03 = m[8] * m[15] - m[11] * m[12];
    const float l12 = m[9] * m[14] - m[10] * m[13];
    const float l13 = m[9] * m[15] - m[11] * m[13];
    const float l23 = m[10] * m[15] - m[11] * m[14];

    cof[0] = m[5] * l23 - m[6] * l13 + m[7] * l12;
    cof[1] = -(m[4] * l23 - m[6] * l03 + m[7] * l02);
    cof[2] = m[4] * l13 - m[5] * l03 + m[7] * l01;
    cof[3] = -(m[4] * l12 - m[5] * l02 + m[6] * l01);
    cof[4] = -(m[1] * l23 - m[2] * l13 + m[3] * l12);
    cof[5] = m[0] * l23 - m[2] * l03 + m[3] * l02;
    cof[6] = -(m[0] * l13 - m[1] * l03 + m[3] * l01);
    cof[7] = m[0] * l12 - m[1] * l02 + m[2] * l01;

    // Minors of columns 0, 1 for the same row pairs.
    const float u01 = m[0] * m[5] - m[1] * m[4];
    const float u02 = m[0] * m[6] - m[2] * m[4];
    const float u03 = m[0] * m[7] - m[3] * m[4];
    const float u12 = m[1] * m[6] - m[2] * m[5];
    const float u13 = m[1] * m[7] - m[3] * m[5];
    const float u23 = m[2] * m[7] - m[3] * m[6];

    cof[8] = m[13] * u23 - m[14] * u13 + m[15] * u12;
    cof[9] = -(m[12] * u23 - m[14] * u03 + m[15] * u02);
    cof[10] = m[12] * u13 - m[13] * u03 + m[15] * u01;
    cof[11] = -(m[12] * u12 - m[13] * u02 + m[14] * u01);
    cof[12] = -(m[9] * u23 - m[10] * u13 + m[11] * u12);
    cof[13] = m[8] * u23 - m[10] * u03 + m[11] * u02;
    cof[14] = -(m[8] * u13 - m[9] * u03 + m[11] * u01);
    cof[15] = m[8] * u12 - m[9] * u02 + m[10] * u01;

    const float det = m[0] * cof[0] + m[1] * cof[1] + m[2] * cof[2] + m[3] * cof[3];
    if (det == 0.0f)
        return out.SetIdentity();
    const CMatrix4f cofactors(cof);
    return cofactors.Divide(out, det);
}

CMatrix4f& CMatrix4f::GetInverse(CMatrix4f& out) const
{
    return GetInverseTranspose(out).Transpose();
}

CMatrix4f& CMatrix4f::GetRigidInverse(CMatrix4f& out) const
{
    const float* m = m_e;
    float r[16];
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
            r[4 * col + row] = m[4 * row + col];
        // -(column `row` of R) . t, the row of R^T times t.
        r[12 + row] = -(m[4 * row] * m[12] + m[4 * row + 1] * m[13] + m[4 * row + 2] * m[14]);
    }
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    out.Set(r);
    return out;
}

CMatrix4f& CMatrix4f::GetRigidInverseTransposed(CMatrix4f& out) const
{
    const float* m = m_e;
    float r[16];
    for (int col = 0; col < 3; ++col)
    {
        for (int row = 0; row < 3; ++row)
            r[4 * col + row] = m[4 * col + row];
        r[4 * col + 3] = -(m[12] * m[4 * col] + m[13] * m[4 * col + 1] + m[14] * m[4 * col + 2]);
    }
    r[12] = r[13] = r[14] = 0.0f;
    r[15] = 1.0f;
    out.Set(r);
    return out;
}

// ---- builders ----

CMatrix4f& CMatrix4f::SetScale(const float v[3])
{
    SetIdentity();
    m_e[0] = v[0];
    m_e[5] = v[1];
    m_e[10] = v[2];
    return *this;
}

CMatrix4f& CMatrix4f::SetUniformScale(float s)
{
    SetIdentity();
    m_e[0] = m_e[5] = m_e[10] = s;
    return *this;
}

CMatrix4f& CMatrix4f::SetTranslationMatrix(const float v[3])
{
    SetIdentity();
    return SetTranslation(v);
}

CMatrix4f& CMatrix4f::SetTranslation(const float v[3])
{
    m_e[12] = v[0];
    m_e[13] = v[1];
    m_e[14] = v[2];
    return *this;
}

CMatrix4f& CMatrix4f::SetRotation(double angle, const float axis[3])
{
    SetIdentity();
    CVector3f n(axis[0], axis[1], axis[2]);
    n.Normalize();
    // A zero axis names no rotation: leave identity rather than the scaling
    // by cos(angle) the formula would give.
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f)
        return *this;
    const double rad = angle * kDegToRad;
    const double c = std::cos(rad), s = std::sin(rad), t = 1.0 - c;
    const double x = n.x, y = n.y, z = n.z;
    m_e[0] = static_cast<float>(x * x + (1.0 - x * x) * c);
    m_e[1] = static_cast<float>(x * y * t + z * s);
    m_e[2] = static_cast<float>(x * z * t - y * s);
    m_e[4] = static_cast<float>(x * y * t - z * s);
    m_e[5] = static_cast<float>(y * y + (1.0 - y * y) * c);
    m_e[6] = static_cast<float>(y * z * t + x * s);
    m_e[8] = static_cast<float>(x * z * t + y * s);
    m_e[9] = static_cast<float>(y * z * t - x * s);
    m_e[10] = static_cast<float>(z * z + (1.0 - z * z) * c);
    return *this;
}

CMatrix4f& CMatrix4f::SetRotationX(double angle)
{
    SetIdentity();
    const double rad = angle * kDegToRad;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    m_e[5] = c;
    m_e[6] = s;
    m_e[9] = -s;
    m_e[10] = c;
    return *this;
}

CMatrix4f& CMatrix4f::SetRotationY(double angle)
{
    SetIdentity();
    const double rad = angle * kDegToRad;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    m_e[0] = c;
    m_e[2] = -s;
    m_e[8] = s;
    m_e[10] = c;
    return *this;
}

CMatrix4f& CMatrix4f::SetRotationZ(double angle)
{
    SetIdentity();
    const double rad = angle * kDegToRad;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    m_e[0] = c;
    m_e[1] = s;
    m_e[4] = -s;
    m_e[5] = c;
    return *this;
}

CMatrix4f& CMatrix4f::SetEulerRotation(double a, double b, double c)
{
    const double cx = std::cos(a * kDegToRad), sx = std::sin(a * kDegToRad);
    const double cy = std::cos(b * kDegToRad), sy = std::sin(b * kDegToRad);
    const double cz = std::cos(c * kDegToRad), sz = std::sin(c * kDegToRad);
    m_e[0] = static_cast<float>(cz * cy);
    m_e[1] = static_cast<float>(sz * cy);
    m_e[2] = static_cast<float>(-sy);
    m_e[4] = static_cast<float>(sy * sx * cz - sz * cx);
    m_e[5] = static_cast<float>(sy * sx * sz + cz * cx);
    m_e[6] = static_cast<float>(cy * sx);
    m_e[8] = static_cast<float>(sy * cx * cz + sz * sx);
    m_e[9] = static_cast<float>(sz * sy * cx - sx * cz);
    m_e[10] = static_cast<float>(cx * cy);
    return *this;
}

CMatrix4f& CMatrix4f::SetEulerRotationMatrix(double a, double b, double c)
{
    SetIdentity();
    return SetEulerRotation(a, b, c);
}

CMatrix4f& CMatrix4f::SetFrustum(float left, float right, float bottom, float top, float zNear,
                                 float zFar)
{
    SetZero();
    if (left == right || bottom == top || zNear == zFar)
        return *this;
    m_e[0] = 2.0f * zNear / (right - left);
    m_e[5] = 2.0f * zNear / (top - bottom);
    m_e[8] = (right + left) / (right - left);
    m_e[9] = (top + bottom) / (top - bottom);
    m_e[11] = -1.0f;
    if (zFar == -1.0f)
    {
        // No far clipping plane.
        m_e[10] = -0.999f;
        m_e[14] = zNear * -1.998f;
    }
    else
    {
        m_e[10] = -(zFar + zNear) / (zFar - zNear);
        m_e[14] = -2.0f * zFar * zNear / (zFar - zNear);
    }
    return *this;
}

CMatrix4f& CMatrix4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    const float top = zNear * std::tan(fovy * 0.017453292f * 0.5f);
    return SetFrustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

CMatrix4f& CMatrix4f::SetOrtho(float left, float right, float bottom, float top, float zNear,
                               float zFar)
{
    // Equal bounds would divide by zero: such a volume is empty, and like a
    // degenerate frustum it gives the all-zero matrix.
    if (left == right || bottom == top || zNear == zFar)
        return SetZero();
    SetIdentity();
    m_e[0] = 2.0f / (right - left);
    m_e[5] = 2.0f / (top - bottom);
    m_e[10] = -2.0f / (zFar - zNear);
    m_e[12] = -(right + left) / (right - left);
    m_e[13] = -(top + bottom) / (top - bottom);
    m_e[14] = -(zFar + zNear) / (zFar - zNear);
    return *this;
}

// ---- modifiers ----

CMatrix4f& CMatrix4f::Translate(double x, double y, double z)
{
    // Column 3 += columns 0-2 weighted by (x, y, z). For an affine matrix the
    // last row's terms are zero and element 15 stays exactly 1.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    for (int i = 0; i < 4; ++i)
        m_e[12 + i] += m_e[i] * fx + m_e[4 + i] * fy + m_e[8 + i] * fz;
    return *this;
}

CMatrix4f& CMatrix4f::Rotate(double angle, double x, double y, double z)
{
    const float axis[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    CMatrix4f r;
    r.SetRotation(angle, axis);
    return Multiply(*this, r);
}

CMatrix4f& CMatrix4f::RotateEuler(double a, double b, double c)
{
    Rotate(a, 1.0, 0.0, 0.0);
    Rotate(b, 0.0, 1.0, 0.0);
    return Rotate(c, 0.0, 0.0, 1.0);
}

CMatrix4f& CMatrix4f::ScaleAxes(double x, double y, double z)
{
    const float s[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i)
            m_e[4 * c + i] *= s[c];
    return *this;
}

// ---- decomposition ----

void CMatrix4f::Decompose(float outTranslation[3], float outScale[3], CMatrix4f& outRotation) const
{
    const float* m = m_e;
    for (int i = 0; i < 3; ++i)
    {
        outTranslation[i] = m[12 + i];
        outScale[i] = std::sqrt(m[i] * m[i] + m[4 + i] * m[4 + i] + m[8 + i] * m[8 + i]);
    }
    // Read everything before writing: the rotation output may be this matrix.
    const float s0 = outScale[0], s1 = outScale[1], s2 = outScale[2];
    float r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = m[4 * j + i];
    outRotation.SetIdentity();
    if (s0 == 0.0f || s1 == 0.0f || s2 == 0.0f)
        return;
    const float scale[3] = {s0, s1, s2};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            outRotation.m_e[4 * i + j] = r[3 * i + j] / scale[i];
}

void CMatrix4f::GetEulerAngles(float& x, float& y, float& z) const
{
    float translation[3], scale[3];
    CMatrix4f rotation;
    Decompose(translation, scale, rotation);
    const float* r = rotation.m_e;
    // Rounding can push the normalised element a hair past 1; keep sqrt real.
    double s = -r[2];
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    const double c = std::sqrt(1.0 - s * s);
    const double pitch = std::atan2(s, c);
    double roll, yaw;
    if (std::fabs(c) > 0.005)
    {
        roll = std::atan2(r[6] / c, r[10] / c);
        yaw = std::atan2(r[1] / c, r[0] / c);
    }
    else
    {
        roll = 0.0;
        yaw = std::atan2(r[5], r[9]);
    }
    const double toDegrees = 180.0 * kInvPi;
    x = static_cast<float>(-roll * toDegrees);
    y = static_cast<float>(-pitch * toDegrees);
    z = static_cast<float>(-yaw * toDegrees);
}
