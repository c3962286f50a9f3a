#pragma once

// Float3: three floats (x, y, z) of the free-function math library. Default
// construction leaves the values undefined (use Float3{} for zeros).

#include <cmath>

struct Float3
{
    float x;
    float y;
    float z;

    Float3() = default;
    Float3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    // Components by index 0, 1, 2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Float3& operator+=(const Float3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Float3& operator*=(const float& s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    float LengthSquared3() const { return x * x + y * y + z * z; }
    float Length3() const { return std::sqrt(LengthSquared3()); }
    // Divides by the length when it is above 0.00001, else sets zero; returns
    // the factor applied (1 / length, or 0).
    float Normalize3()
    {
        const float len = Length3();
        const float factor = len > 0.00001f ? 1.0f / len : 0.0f;
        x *= factor;
        y *= factor;
        z *= factor;
        return factor;
    }
};
