#pragma once

// CVector4f: four-float vector (x, y, z, w); the rotations and the
// three-component length work on (x, y, z) and carry w along.

#include "gl/math/Vector3f.h"

#include <cmath>

class CVector4f
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    CVector4f() = default;
    CVector4f(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    explicit CVector4f(const float v[4]) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}
    CVector4f(const CVector3f& v, float wv) : x(v.x), y(v.y), z(v.z), w(wv) {}

    CVector3f Xyz() const { return CVector3f(x, y, z); }

    float Length3() const { return std::sqrt(x * x + y * y + z * z); }
    // Divides all four components by the length of (x, y, z); unchanged when
    // that length is exactly 0 or 1.
    CVector4f& Normalize3()
    {
        const float len = Length3();
        if (len != 0.0f && len != 1.0f)
        {
            x /= len;
            y /= len;
            z /= len;
            w /= len;
        }
        return *this;
    }

    // All four components times s.
    CVector4f& Scaled(CVector4f& out, float s) const
    {
        out = CVector4f(x * s, y * s, z * s, w * s);
        return out;
    }

    // Rotations of (x, y, z) as CVector3f does them; w is copied.
    CVector4f& RotatedX(CVector4f& out, double angle) const;
    CVector4f& RotatedY(CVector4f& out, double angle) const;
    CVector4f& RotatedZ(CVector4f& out, double angle) const;
    CVector4f& RotatedAbout(CVector4f& out, double angle, const CVector3f& axis) const;
    CVector4f& RotateX(double angle) { return RotatedX(*this, angle); }
    CVector4f& RotateY(double angle) { return RotatedY(*this, angle); }
    CVector4f& RotateZ(double angle) { return RotatedZ(*this, angle); }
    CVector4f& RotateAbout(double angle, const CVector3f& axis)
    {
        return RotatedAbout(*this, angle, axis);
    }

    bool IsEqual(const CVector4f& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }

    // (x, y, z) / w; (x, y, z) unchanged when w is exactly 0 or 1.
    CVector3f& Dehomogenize(CVector3f& out) const
    {
        if (w == 0.0f || w == 1.0f)
            out = CVector3f(x, y, z);
        else
            out = CVector3f(x / w, y / w, z / w);
        return out;
    }

    CVector4f operator*(float s) const { return CVector4f(x * s, y * s, z * s, w * s); }
    bool operator==(const CVector4f& o) const { return IsEqual(o); }
    bool operator!=(const CVector4f& o) const { return !IsEqual(o); }
};

inline CVector4f operator*(float s, const CVector4f& v)
{
    return v * s;
}
