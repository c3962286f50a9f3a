#include "gl/math/Quaternion.h"

#include "gl/math/Matrix4f.h"
#include "gl/math/Vector3f.h"

#include <cfloat>
#include <cmath>

namespace
{

constexpr double kPi = 3.141592653589793;
// FLT_EPSILON as the double the zero tests compare against.
constexpr double kEpsilon = 1.1920928955078125e-7;

double ClampUnit(double v)
{
    return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
}

float ClampUnit(float v)
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// Half angle in radians of an angle in degrees, as the Euler builders form it.
double HalfAngle(double degrees)
{
    return degrees * kPi * (1.0 / 180.0) * 0.5;
}

// Components strictly within FLT_EPSILON of zero become exactly zero, so that
// quarter and half turns come out exact.
float SnapToZero(double v)
{
    return (-kEpsilon < v && v < kEpsilon) ? 0.0f : static_cast<float>(v);
}

} // namespace

CQuaternion& CQuaternion::SetAxisAngle(const float axis[3], float angle)
{
    CVector3f n(axis);
    if (n.IsZero())
        return SetIdentity();
    // The axis is made unit first: a longer axis would otherwise weigh the
    // vector part against w and turn the quaternion by a different angle.
    n.Normalize();
    const double half = angle * 0.5;
    const double s = std::sin(half);
    Set(static_cast<float>(n.x * s), static_cast<float>(n.y * s), static_cast<float>(n.z * s),
        static_cast<float>(std::cos(half)));
    return Normalize();
}

void CQuaternion::GetAxisAngle(float axis[3], float& angle) const
{
    const double cw = ClampUnit(static_cast<double>(w));
    const double s = std::sqrt(1.0 - cw * cw);
    if (-kEpsilon < s && s < kEpsilon)
    {
        angle = 0.0f;
        axis[0] = 0.0f;
        axis[1] = 0.0f;
        axis[2] = 1.0f;
        return;
    }
    angle = static_cast<float>(2.0 * std::acos(cw));
    CVector3f v(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
    v.Normalize().CopyTo(axis);
}

CQuaternion& CQuaternion::SetEulerAngles(double ex, double ey, double ez)
{
    auto reduce = [](double angle) {
        angle = std::fmod(angle, 360.0);
        return angle < 0.0 ? angle + 360.0 : angle;
    };
    const double hx = HalfAngle(reduce(ex)), hy = HalfAngle(reduce(ey)), hz = HalfAngle(reduce(ez));
    const double cX = std::cos(hx), sX = std::sin(hx);
    const double cY = std::cos(hy), sY = std::sin(hy);
    const double cZ = std::cos(hz), sZ = std::sin(hz);
    x = SnapToZero(cZ * cY * sX - sZ * sY * cX);
    y = SnapToZero(sY * cZ * cX + cY * sZ * sX);
    z = SnapToZero(cX * cY * sZ - sX * sY * cZ);
    w = SnapToZero(cZ * cY * cX + sZ * sY * sX);
    return Normalize();
}

void CQuaternion::GetEulerAngles(float& ex, float& ey, float& ez) const
{
    const double qx = x, qy = y, qz = z, qw = w;
    ex = static_cast<float>(
        std::atan2(2.0 * (qy * qz + qx * qw), qw * qw - qx * qx - qy * qy + qz * qz));
    ey = static_cast<float>(std::asin(ClampUnit(2.0 * (qw * qy - qx * qz))));
    ez = static_cast<float>(
        std::atan2(2.0 * (qx * qy + qz * qw), qw * qw + qx * qx - qy * qy - qz * qz));
}

CQuaternion& CQuaternion::SetRotationX(double angle)
{
    const double h = HalfAngle(angle);
    return Set(static_cast<float>(std::sin(h)), 0.0f, 0.0f, static_cast<float>(std::cos(h)));
}

CQuaternion& CQuaternion::SetRotationY(double angle)
{
    const double h = HalfAngle(angle);
    return Set(0.0f, static_cast<float>(std::sin(h)), 0.0f, static_cast<float>(std::cos(h)));
}

CQuaternion& CQuaternion::SetRotationZ(double angle)
{
    const double h = HalfAngle(angle);
    return Set(0.0f, 0.0f, static_cast<float>(std::sin(h)), static_cast<float>(std::cos(h)));
}

CMatrix4f& CQuaternion::ToMatrix(CMatrix4f& out) const
{
    out[0] = 1.0f - 2.0f * (y * y + z * z);
    out[1] = 2.0f * (x * y + z * w);
    out[2] = 2.0f * (x * z - y * w);
    out[4] = 2.0f * (x * y - z * w);
    out[5] = 1.0f - 2.0f * (x * x + z * z);
    out[6] = 2.0f * (y * z + x * w);
    out[8] = 2.0f * (x * z + y * w);
    out[9] = 2.0f * (y * z - x * w);
    out[10] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

bool CQuaternion::IsIdentity() const
{
    auto nearZero = [](float v) { return -FLT_EPSILON < v && v < FLT_EPSILON; };
    return nearZero(x) && nearZero(y) && nearZero(z) && 0.9999999f < w && w < 1.0000001f;
}

CQuaternion& CQuaternion::Multiply(CQuaternion& out, const CQuaternion& q) const
{
    const CQuaternion& p = *this;
    const float rx = p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y);
    const float ry = p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z);
    const float rz = p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x);
    const float rw = p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z);
    return out.Set(rx, ry, rz, rw);
}

CQuaternion& CQuaternion::Scaled(CQuaternion& out, const double& s) const
{
    return out.Set(static_cast<float>(x * s), static_cast<float>(y * s), static_cast<float>(z * s),
                   static_cast<float>(w * s));
}

CQuaternion& CQuaternion::Divided(CQuaternion& out, const double& s) const
{
    if (s == 0.0)
        return out = *this;
    return out.Set(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s),
                   static_cast<float>(w / s));
}

CQuaternion& CQuaternion::Inverse(CQuaternion& out) const
{
    const double norm = static_cast<double>(NormSquared());
    Conjugated(out);
    if (norm == 0.0)
        return out;
    return out.Divided(out, norm);
}

CQuaternion Inverse(const CQuaternion& q)
{
    CQuaternion r;
    return q.Inverse(r);
}

CQuaternion& CQuaternion::Normalize()
{
    const double qx = x, qy = y, qz = z, qw = w;
    const double len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A zero quaternion names no rotation; make it the identity rather than
    // spreading not-a-numbers.
    if (len == 0.0)
        return SetIdentity();
    return Set(ClampUnit(static_cast<float>(qx / len)), ClampUnit(static_cast<float>(qy / len)),
               ClampUnit(static_cast<float>(qz / len)), ClampUnit(static_cast<float>(qw / len)));
}

CQuaternion& CQuaternion::Log(CQuaternion& out) const
{
    const double qx = x, qy = y, qz = z, qw = w;
    const double r = std::sqrt(qx * qx + qy * qy + qz * qz);
    const double factor = r > 1e-5f ? std::atan2(r, qw) / r : 0.0;
    const double lw = std::log(std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw));
    return out.Set(static_cast<float>(qx * factor), static_cast<float>(qy * factor),
                   static_cast<float>(qz * factor), static_cast<float>(lw));
}

CQuaternion& CQuaternion::Exp(CQuaternion& out) const
{
    const double qx = x, qy = y, qz = z;
    const double r = std::sqrt(qx * qx + qy * qy + qz * qz);
    const double ew = std::exp(static_cast<double>(w));
    const double factor = r >= 1e-5f ? ew * std::sin(r) / r : 0.0;
    return out.Set(static_cast<float>(qx * factor), static_cast<float>(qy * factor),
                   static_cast<float>(qz * factor), static_cast<float>(ew * std::cos(r)));
}

CQuaternion& CQuaternion::Slerp(const float q1[4], const float q2[4], float t)
{
    double c = 0.0;
    for (int i = 0; i < 4; ++i)
        c += static_cast<double>(q1[i]) * q2[i];
    float other[4] = {q2[0], q2[1], q2[2], q2[3]};
    double w1, w2;
    if (1.0 + c > 0.005)
    {
        if (1.0 - c >= 0.005)
        {
            const double theta = std::acos(c), s = std::sin(theta);
            w1 = std::sin((1.0 - t) * theta) / s;
            w2 = std::sin(t * theta) / s;
        }
        else
        {
            // Nearly equal: linear weights.
            w1 = 1.0 - t;
            w2 = t;
        }
    }
    else
    {
        // Nearly opposite: turn half way round through a perpendicular quaternion.
        other[0] = -q2[1];
        other[1] = q2[0];
        other[2] = -q2[3];
        other[3] = q2[2];
        w1 = std::sin((0.5 - t) * kPi);
        w2 = std::sin(t * kPi);
    }
    float r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = static_cast<float>(w1 * q1[i] + w2 * other[i]);
    return Set(r[0], r[1], r[2], r[3]);
}
