#pragma once

// CVector3f: three-float vector (x, y, z) of the drawing code.
//
// Where an operation has two forms, the "-ed" form writes into an output
// vector and returns it, the other works in place. Angles are in degrees.
// Three tolerances stay apart: equality and the normaliser's skip of a length
// of exactly 0 or 1 are exact; the zero and unit tests use FLT_EPSILON.

#include <cfloat>
#include <cmath>

class CVector3f
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVector3f() = default;
    CVector3f(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
    explicit CVector3f(const float v[3]) : x(v[0]), y(v[1]), z(v[2]) {}

    // Copies the components into a plain array (the matrix operations take arrays).
    float* CopyTo(float out[3]) const
    {
        out[0] = x;
        out[1] = y;
        out[2] = z;
        return out;
    }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float Dot(const CVector3f& o) const { return x * o.x + y * o.y + z * o.z; }
    CVector3f Cross(const CVector3f& o) const
    {
        return CVector3f(y * o.z - o.y * z, z * o.x - x * o.z, o.y * x - y * o.x);
    }

    // Divides by the length; unchanged when the length is exactly 0 or 1.
    CVector3f& Normalize()
    {
        const float len = Length();
        if (len != 0.0f && len != 1.0f)
        {
            x /= len;
            y /= len;
            z /= len;
        }
        return *this;
    }
    CVector3f& Normalized(CVector3f& out) const
    {
        out = *this;
        return out.Normalize();
    }

    bool IsZero() const { return Length() < FLT_EPSILON; }
    bool IsUnit() const
    {
        const float len = Length();
        return 1.0f - FLT_EPSILON < len && len < 1.0f + FLT_EPSILON;
    }
    bool IsEqual(const CVector3f& o) const { return x == o.x && y == o.y && z == o.z; }

    // Rotation about one coordinate axis; an angle of exactly 0 copies.
    CVector3f& RotatedX(CVector3f& out, double angle) const;
    CVector3f& RotatedY(CVector3f& out, double angle) const;
    CVector3f& RotatedZ(CVector3f& out, double angle) const;
    CVector3f& RotateX(double angle) { return RotatedX(*this, angle); }
    CVector3f& RotateY(double angle) { return RotatedY(*this, angle); }
    CVector3f& RotateZ(double angle) { return RotatedZ(*this, angle); }
    // Rotation about an axis (normalised first), by CMatrix4f::SetRotation's
    // matrix; an angle of exactly 0 copies.
    CVector3f& RotatedAbout(CVector3f& out, double angle, const CVector3f& axis) const;
    CVector3f& RotateAbout(double angle, const CVector3f& axis)
    {
        return RotatedAbout(*this, angle, axis);
    }

    // Division by s; a divisor of exactly 0 gives (0, 0, 0) into an output
    // and leaves the vector unchanged in place.
    CVector3f& DividedBy(CVector3f& out, float s) const
    {
        if (s == 0.0f)
            out = CVector3f();
        else
            out = CVector3f(x / s, y / s, z / s);
        return out;
    }
    CVector3f& DivideBy(float s)
    {
        if (s != 0.0f)
            DividedBy(*this, s);
        return *this;
    }

    // A direction as a colour: normalised, then each component * 0.5 + 0.5.
    CVector3f& AsColor(CVector3f& out) const
    {
        Normalized(out);
        out = out * 0.5f + CVector3f(0.5f, 0.5f, 0.5f);
        return out;
    }
    CVector3f& ToColor() { return AsColor(*this); }

    CVector3f operator+(const CVector3f& o) const { return CVector3f(x + o.x, y + o.y, z + o.z); }
    CVector3f operator-(const CVector3f& o) const { return CVector3f(x - o.x, y - o.y, z - o.z); }
    CVector3f operator*(float s) const { return CVector3f(x * s, y * s, z * s); }
    CVector3f operator-() const { return CVector3f(-x, -y, -z); }
    CVector3f& operator+=(const CVector3f& o) { return *this = *this + o; }
    CVector3f& operator-=(const CVector3f& o) { return *this = *this - o; }
    CVector3f& operator*=(float s) { return *this = *this * s; }
    bool operator==(const CVector3f& o) const { return IsEqual(o); }
    bool operator!=(const CVector3f& o) const { return !IsEqual(o); }
};

inline CVector3f operator*(float s, const CVector3f& v)
{
    return v * s;
}
