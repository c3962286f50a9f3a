#pragma once

// FloatQuat: quaternion (x, y, z, w) of the free-function math library;
// Hamilton products (a * b applies b first), identity (0, 0, 0, 1). Default
// construction leaves the values undefined.

#include "gl/math/Float3.h"

#include <cmath>

struct FloatQuat
{
    float x;
    float y;
    float z;
    float w;

    FloatQuat() = default;
    FloatQuat(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

    // Rotation by `angle` radians about `axis` (divided by its length); left
    // unchanged when the axis length is exactly 0.
    void QuatSetAxisAngle(const Float3& axis, float angle)
    {
        const float len = axis.Length3();
        if (len == 0.0f)
            return;
        const float s = std::sin(angle * 0.5f) / len;
        x = axis.x * s;
        y = axis.y * s;
        z = axis.z * s;
        w = std::cos(angle * 0.5f);
    }

    // this = this * b.
    void QuatMul(const FloatQuat& b)
    {
        const FloatQuat a = *this;
        x = a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y;
        y = a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z;
        z = a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x;
        w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    }

    // (-x, -y, -z, w) into out.
    void QuatConjugate(FloatQuat& out) const
    {
        out.x = -x;
        out.y = -y;
        out.z = -z;
        out.w = w;
    }
};
