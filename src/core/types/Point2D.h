#pragma once

// CPoint2D: a point of two signed 16-bit integers.
//
// Arithmetic is done in 32 bits and every result component is truncated to
// 16 bits (two's-complement wrap-around): (32767, 0) + (1, 0) is (-32768, 0).
// The type holds x and y and nothing else, so an array of points is a packed
// array of shorts.

#include <cstdint>

class CPoint2D
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 92;

    constexpr CPoint2D() = default;
    constexpr CPoint2D(int16_t px, int16_t py) : x(px), y(py) {}

    CPoint2D& operator+=(const CPoint2D& p)
    {
        x = Wrap(x + p.x);
        y = Wrap(y + p.y);
        return *this;
    }
    CPoint2D& operator-=(const CPoint2D& p)
    {
        x = Wrap(x - p.x);
        y = Wrap(y - p.y);
        return *this;
    }
    CPoint2D& operator*=(int16_t s)
    {
        x = Wrap(x * s);
        y = Wrap(y * s);
        return *this;
    }
    // Signed division, quotient truncated toward zero. A zero divisor leaves
    // the point unchanged instead of faulting.
    CPoint2D& operator/=(int16_t s)
    {
        if (s != 0) {
            x = Wrap(x / s);
            y = Wrap(y / s);
        }
        return *this;
    }

    CPoint2D operator+(const CPoint2D& p) const { return CPoint2D(Wrap(x + p.x), Wrap(y + p.y)); }
    CPoint2D operator-(const CPoint2D& p) const { return CPoint2D(Wrap(x - p.x), Wrap(y - p.y)); }
    // -(-32768) stays -32768.
    CPoint2D operator-() const { return CPoint2D(Wrap(-x), Wrap(-y)); }
    CPoint2D operator*(int16_t s) const { return CPoint2D(Wrap(x * s), Wrap(y * s)); }

    bool operator==(const CPoint2D&) const = default;

    int16_t x = 0;
    int16_t y = 0;

private:
    static constexpr int16_t Wrap(int32_t v) { return static_cast<int16_t>(v); }
};

static_assert(sizeof(CPoint2D) == 4);
