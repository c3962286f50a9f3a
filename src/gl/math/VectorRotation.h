#pragma once

// Rotation of a three-float vector about one coordinate axis, shared by the
// float vector classes. Angles in degrees; an angle of exactly 0 copies.

#include "gl/math/Vector3f.h"

#include <cmath>

namespace orvia::math
{

constexpr double kDegreesToRadians = 0.017453292519943295;

inline CVector3f RotateAboutX(const CVector3f& v, double angle)
{
    if (angle == 0.0)
        return v;
    const double c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
    return CVector3f(v.x, static_cast<float>(c * v.y - s * v.z),
                     static_cast<float>(c * v.z + s * v.y));
}

inline CVector3f RotateAboutY(const CVector3f& v, double angle)
{
    if (angle == 0.0)
        return v;
    const double c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
    return CVector3f(static_cast<float>(c * v.x + s * v.z), v.y,
                     static_cast<float>(c * v.z - s * v.x));
}

inline CVector3f RotateAboutZ(const CVector3f& v, double angle)
{
    if (angle == 0.0)
        return v;
    const double c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
    return CVector3f(static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y),
                     v.z);
}

} // namespace orvia::math
