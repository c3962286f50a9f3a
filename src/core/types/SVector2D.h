#pragma once

// CSVector2D: a two-dimensional vector of 32-bit floats.
//
// Arithmetic is carried out in double precision and each result component is
// rounded to float when it is stored. Division by a scalar computes the
// reciprocal once and multiplies every component by it. Division by zero
// follows IEEE arithmetic (an unbounded result or NaN).

#include "core/types/Point2D.h"

#include <cmath>

class CSVector2D
{
public:
    constexpr CSVector2D() = default;
    constexpr CSVector2D(float px, float py) : x(px), y(py) {}
    constexpr CSVector2D(const CPoint2D& p) : x(p.x), y(p.y) {}

    CSVector2D& operator=(const CPoint2D& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }

    float Dot(const CSVector2D& v) const { return R(double(x) * v.x + double(y) * v.y); }
    float Length() const { return R(std::sqrt(double(x) * x + double(y) * y)); }

    CSVector2D& operator+=(const CSVector2D& v) { return Set(double(x) + v.x, double(y) + v.y); }
    CSVector2D& operator+=(const CPoint2D& p) { return Set(double(x) + p.x, double(y) + p.y); }
    CSVector2D& operator+=(float f) { return Set(double(x) + f, double(y) + f); }
    CSVector2D& operator-=(const CSVector2D& v) { return Set(double(x) - v.x, double(y) - v.y); }
    CSVector2D& operator-=(const CPoint2D& p) { return Set(double(x) - p.x, double(y) - p.y); }
    CSVector2D& operator-=(float f) { return Set(double(x) - f, double(y) - f); }
    CSVector2D& operator*=(float f) { return Set(double(x) * f, double(y) * f); }
    CSVector2D& operator*=(const CSVector2D& v) { return Set(double(x) * v.x, double(y) * v.y); }
    CSVector2D& operator/=(float f)
    {
        const double r = 1.0 / f;
        return Set(x * r, y * r);
    }
    CSVector2D& operator/=(const CSVector2D& v) { return Set(double(x) / v.x, double(y) / v.y); }

    CSVector2D operator+(const CSVector2D& v) const { return Make(double(x) + v.x, double(y) + v.y); }
    CSVector2D operator+(const CPoint2D& p) const { return Make(double(x) + p.x, double(y) + p.y); }
    CSVector2D operator-(const CSVector2D& v) const { return Make(double(x) - v.x, double(y) - v.y); }
    CSVector2D operator-(const CPoint2D& p) const { return Make(double(x) - p.x, double(y) - p.y); }
    CSVector2D operator-() const { return CSVector2D(-x, -y); }
    CSVector2D operator*(float f) const { return Make(double(x) * f, double(y) * f); }
    CSVector2D operator/(float f) const
    {
        const double r = 1.0 / f;
        return Make(x * r, y * r);
    }

    // The address of x; y follows it.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    bool operator==(const CSVector2D&) const = default;

    float x = 0.0f;
    float y = 0.0f;

private:
    static float R(double d) { return static_cast<float>(d); }
    static CSVector2D Make(double px, double py) { return CSVector2D(R(px), R(py)); }
    CSVector2D& Set(double px, double py)
    {
        x = R(px);
        y = R(py);
        return *this;
    }
};

static_assert(sizeof(CSVector2D) == 8);
