#pragma once

// CVector: a three-dimensional vector of 64-bit doubles.
//
// Converts from the float vector and from the integer points (a 2D operand
// gives z = 0), and back to the float vector with each component rounded.
// Division by a scalar, or by a float vector, multiplies by reciprocals.
// Division by zero follows IEEE arithmetic.
//
// The type holds x, y and z and nothing else, so an array of vectors is a
// packed array of doubles. A default-constructed vector is (0, 0, 0). There
// are no compound assignment operators.

#include "core/types/CoordinateSelectors.h"
#include "core/types/Point2D.h"
#include "core/types/Point3D.h"
#include "core/types/SVector.h"
#include "core/types/Vector2D.h"

#include <cmath>

class CVector
{
public:
    constexpr CVector() = default;
    constexpr CVector(double px, double py, double pz) : x(px), y(py), z(pz) {}
    constexpr CVector(const CSVector& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr CVector(const CPoint3D& p) : x(p.x), y(p.y), z(p.z) {}
    constexpr CVector(const CVector2D& v) : x(v.x), y(v.y), z(0.0) {}
    constexpr CVector(const CPoint2D& p) : x(p.x), y(p.y), z(0.0) {}
    constexpr CVector(const CVector&) = default;

    CVector& operator=(const CVector&) = default;
    CVector& operator=(const CSVector& v) { return Set(v.x, v.y, v.z); }
    CVector& operator=(const CPoint3D& p) { return Set(p.x, p.y, p.z); }
    CVector& operator=(const CVector2D& v) { return Set(v.x, v.y, 0.0); }
    CVector& operator=(const CPoint2D& p) { return Set(p.x, p.y, 0.0); }

    void SetVector(double px, double py, double pz) { Set(px, py, pz); }

    double Dot(const CVector& v) const { return x * v.x + y * v.y + z * v.z; }
    double SumSquare() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(SumSquare()); }
    double DoubleLength() const { return std::sqrt(SumSquare()); }

    CVector operator+(const CVector& v) const { return CVector(x + v.x, y + v.y, z + v.z); }
    CVector operator+(const CPoint3D& p) const { return CVector(x + p.x, y + p.y, z + p.z); }
    // With a 2D operand, z is copied unchanged.
    CVector operator+(const CVector2D& v) const { return CVector(x + v.x, y + v.y, z); }
    CVector operator+(const CPoint2D& p) const { return CVector(x + p.x, y + p.y, z); }
    CVector operator-(const CVector& v) const { return CVector(x - v.x, y - v.y, z - v.z); }
    CVector operator-(const CSVector& v) const { return CVector(x - v.x, y - v.y, z - v.z); }
    CVector operator-(const CPoint3D& p) const { return CVector(x - p.x, y - p.y, z - p.z); }
    CVector operator-(const CVector2D& v) const { return CVector(x - v.x, y - v.y, z); }
    CVector operator-(const CPoint2D& p) const { return CVector(x - p.x, y - p.y, z); }
    CVector operator-() const { return CVector(-x, -y, -z); }

    // Componentwise products (not cross products; see Cross).
    CVector operator*(const CVector& v) const { return CVector(x * v.x, y * v.y, z * v.z); }
    CVector operator*(const CSVector& v) const { return CVector(x * v.x, y * v.y, z * v.z); }
    CVector operator*(double d) const { return CVector(x * d, y * d, z * d); }
    CVector operator/(double d) const
    {
        const double r = 1.0 / d;
        return CVector(x * r, y * r, z * r);
    }
    // Componentwise quotient x / v.x, y / v.y, z / v.z.
    CVector operator/(const CVector& v) const { return CVector(x / v.x, y / v.y, z / v.z); }
    // Each component times the reciprocal of the matching divisor component.
    CVector operator/(const CSVector& v) const
    {
        return CVector(x * (1.0 / v.x), y * (1.0 / v.y), z * (1.0 / v.z));
    }

    // The cross product this x v.
    CVector Cross(const CVector& v) const
    {
        return CVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // The point halfway between this and v.
    CVector HalfwayBetween(const CVector& v) const
    {
        return CVector((x + v.x) * 0.5, (y + v.y) * 0.5, (z + v.z) * 0.5);
    }
    // Each component squared.
    CVector SquareTerms() const { return CVector(x * x, y * y, z * z); }

    // The largest absolute component, and its index (0 x, 1 y, 2 z). Ties and
    // comparisons with a NaN go to the later component.
    double DominantCoordinate() const { return orvia::detail::DominantCoordinate(x, y, z); }
    int DominantCoordinateIndex() const { return orvia::detail::DominantCoordinateIndex(x, y, z); }
    // The largest and smallest signed components and their indices.
    double MaximumCoordinate() const { return orvia::detail::SelectCoordinate(MaximumCoordinateIndex(), x, y, z); }
    int MaximumCoordinateIndex() const { return orvia::detail::MaximumCoordinateIndex(x, y, z); }
    double MinimumCoordinate() const { return orvia::detail::SelectCoordinate(MinimumCoordinateIndex(), x, y, z); }
    int MinimumCoordinateIndex() const { return orvia::detail::MinimumCoordinateIndex(x, y, z); }

    // The address of x; y and z follow it.
    operator double*() { return &x; }
    operator const double*() const { return &x; }
    // The float vector, each component rounded to float.
    operator CSVector() const
    {
        return CSVector(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    bool operator==(const CVector&) const = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

private:
    CVector& Set(double px, double py, double pz)
    {
        x = px;
        y = py;
        z = pz;
        return *this;
    }
};

static_assert(sizeof(CVector) == 24);
