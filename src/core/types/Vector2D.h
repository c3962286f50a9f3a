#pragma once

// CVector2D: a two-dimensional vector of 64-bit doubles.
//
// Division by a scalar computes the reciprocal once and multiplies every
// component by it. Division by zero follows IEEE arithmetic.

#include "core/types/Point2D.h"

#include <cmath>

class CVector2D
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 89;

    constexpr CVector2D() = default;
    constexpr CVector2D(double px, double py) : x(px), y(py) {}
    constexpr CVector2D(const CPoint2D& p) : x(p.x), y(p.y) {}

    CVector2D& operator=(const CPoint2D& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }

    double Dot(const CVector2D& v) const { return x * v.x + y * v.y; }
    double Length() const { return std::sqrt(x * x + y * y); }

    CVector2D& operator+=(const CVector2D& v) { return Set(x + v.x, y + v.y); }
    CVector2D& operator+=(const CPoint2D& p) { return Set(x + p.x, y + p.y); }
    CVector2D& operator+=(double d) { return Set(x + d, y + d); }
    CVector2D& operator-=(const CVector2D& v) { return Set(x - v.x, y - v.y); }
    CVector2D& operator-=(const CPoint2D& p) { return Set(x - p.x, y - p.y); }
    CVector2D& operator-=(double d) { return Set(x - d, y - d); }
    CVector2D& operator*=(double d) { return Set(x * d, y * d); }
    CVector2D& operator*=(const CVector2D& v) { return Set(x * v.x, y * v.y); }
    CVector2D& operator/=(double d)
    {
        const double r = 1.0 / d;
        return Set(x * r, y * r);
    }
    CVector2D& operator/=(const CVector2D& v) { return Set(x / v.x, y / v.y); }

    CVector2D operator+(const CVector2D& v) const { return CVector2D(x + v.x, y + v.y); }
    CVector2D operator+(const CPoint2D& p) const { return CVector2D(x + p.x, y + p.y); }
    CVector2D operator-(const CVector2D& v) const { return CVector2D(x - v.x, y - v.y); }
    CVector2D operator-(const CPoint2D& p) const { return CVector2D(x - p.x, y - p.y); }
    CVector2D operator-() const { return CVector2D(-x, -y); }
    CVector2D operator*(double d) const { return CVector2D(x * d, y * d); }
    CVector2D operator/(double d) const
    {
        const double r = 1.0 / d;
        return CVector2D(x * r, y * r);
    }

    // The address of x; y follows it.
    operator double*() { return &x; }
    operator const double*() const { return &x; }

    bool operator==(const CVector2D&) const = default;

    double x = 0.0;
    double y = 0.0;

private:
    CVector2D& Set(double px, double py)
    {
        x = px;
        y = py;
        return *this;
    }
};

static_assert(sizeof(CVector2D) == 16);
