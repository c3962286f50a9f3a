#pragma once

// CPoint3D: a point of three signed 16-bit integers.
//
// Arithmetic is done in 32 bits and every result component is truncated to
// 16 bits (two's-complement wrap-around). The type holds x, y and z and
// nothing else, so an array of points is a packed array of shorts.

#include <cstdint>

class CPoint3D
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 93;

    constexpr CPoint3D() = default;
    constexpr CPoint3D(int16_t px, int16_t py, int16_t pz) : x(px), y(py), z(pz) {}

    CPoint3D& operator+=(const CPoint3D& p)
    {
        x = Wrap(x + p.x);
        y = Wrap(y + p.y);
        z = Wrap(z + p.z);
        return *this;
    }
    CPoint3D& operator-=(const CPoint3D& p)
    {
        x = Wrap(x - p.x);
        y = Wrap(y - p.y);
        z = Wrap(z - p.z);
        return *this;
    }
    CPoint3D& operator*=(int16_t s)
    {
        x = Wrap(x * s);
        y = Wrap(y * s);
        z = Wrap(z * s);
        return *this;
    }
    // Signed division, quotient truncated toward zero. A zero divisor leaves
    // the point unchanged instead of faulting.
    CPoint3D& operator/=(int16_t s)
    {
        if (s != 0) {
            x = Wrap(x / s);
            y = Wrap(y / s);
            z = Wrap(z / s);
        }
        return *this;
    }

    CPoint3D operator+(const CPoint3D& p) const
    {
        return CPoint3D(Wrap(x + p.x), Wrap(y + p.y), Wrap(z + p.z));
    }
    CPoint3D operator-(const CPoint3D& p) const
    {
        return CPoint3D(Wrap(x - p.x), Wrap(y - p.y), Wrap(z - p.z));
    }
    // -(-32768) stays -32768.
    CPoint3D operator-() const { return CPoint3D(Wrap(-x), Wrap(-y), Wrap(-z)); }
    CPoint3D operator*(int16_t s) const { return CPoint3D(Wrap(x * s), Wrap(y * s), Wrap(z * s)); }

    bool operator==(const CPoint3D&) const = default;

    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;

private:
    static constexpr int16_t Wrap(int32_t v) { return static_cast<int16_t>(v); }
};

static_assert(sizeof(CPoint3D) == 6);
