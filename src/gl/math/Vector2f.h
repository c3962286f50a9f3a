#pragma once

// CVector2f: two-float vector (x, y).

#include <cmath>

class CVector2f
{
public:
    float x = 0.0f;
    float y = 0.0f;

    CVector2f() = default;
    CVector2f(float xv, float yv) : x(xv), y(yv) {}

    float Length() const { return std::sqrt(x * x + y * y); }
    // A copy divided by the length; unchanged when the length is exactly 0 or 1.
    CVector2f& Normalized(CVector2f& out) const
    {
        const float len = Length();
        out = (len == 0.0f || len == 1.0f) ? *this : CVector2f(x / len, y / len);
        return out;
    }
    bool IsEqual(const CVector2f& o) const { return x == o.x && y == o.y; }

    CVector2f operator*(float s) const { return CVector2f(x * s, y * s); }
    bool operator==(const CVector2f& o) const { return IsEqual(o); }
    bool operator!=(const CVector2f& o) const { return !IsEqual(o); }
};

inline CVector2f operator*(float s, const CVector2f& v)
{
    return v * s;
}
