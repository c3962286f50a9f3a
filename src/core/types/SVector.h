#pragma once

// CSVector: a three-dimensional vector of 32-bit floats.
//
// Arithmetic is carried out in double precision and each result component is
// rounded to float when it is stored, so a dot product or a length is rounded
// once, at the end. Division by a scalar computes the reciprocal once and
// multiplies every component by it. Division by zero follows IEEE arithmetic.
//
// The type holds x, y and z and nothing else, so an array of vectors is a
// packed array of floats. A default-constructed vector is (0, 0, 0). There
// are no compound assignment operators.

#include "core/types/CoordinateSelectors.h"
#include "core/types/Point2D.h"
#include "core/types/Point3D.h"
#include "core/types/SVector2D.h"

#include <cmath>

class CSVector
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 88;

    constexpr CSVector() = default;
    constexpr CSVector(float px, float py, float pz) : x(px), y(py), z(pz) {}

    void SetVector(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }

    float Dot(const CSVector& v) const { return R(double(x) * v.x + double(y) * v.y + double(z) * v.z); }
    float SumSquare() const { return R(DoubleSumSquare()); }
    float Length() const { return R(std::sqrt(DoubleSumSquare())); }
    // The length without rounding to float.
    double DoubleLength() const { return std::sqrt(DoubleSumSquare()); }

    CSVector operator+(const CSVector& v) const { return Make(double(x) + v.x, double(y) + v.y, double(z) + v.z); }
    CSVector operator+(const CPoint3D& p) const { return Make(double(x) + p.x, double(y) + p.y, double(z) + p.z); }
    // With a 2D operand, z is copied unchanged.
    CSVector operator+(const CSVector2D& v) const { return Make(double(x) + v.x, double(y) + v.y, z); }
    CSVector operator+(const CPoint2D& p) const { return Make(double(x) + p.x, double(y) + p.y, z); }
    CSVector operator-(const CSVector& v) const { return Make(double(x) - v.x, double(y) - v.y, double(z) - v.z); }
    CSVector operator-(const CPoint3D& p) const { return Make(double(x) - p.x, double(y) - p.y, double(z) - p.z); }
    CSVector operator-(const CSVector2D& v) const { return Make(double(x) - v.x, double(y) - v.y, z); }
    CSVector operator-(const CPoint2D& p) const { return Make(double(x) - p.x, double(y) - p.y, z); }
    CSVector operator-() const { return CSVector(-x, -y, -z); }

    // Componentwise product (not a cross product; see Cross).
    CSVector operator*(const CSVector& v) const { return Make(double(x) * v.x, double(y) * v.y, double(z) * v.z); }
    CSVector operator*(float f) const { return Make(double(x) * f, double(y) * f, double(z) * f); }
    CSVector operator/(float f) const
    {
        const double r = 1.0 / f;
        return Make(x * r, y * r, z * r);
    }
    // Componentwise quotient.
    CSVector operator/(const CSVector& v) const { return Make(double(x) / v.x, double(y) / v.y, double(z) / v.z); }

    // The cross product this x v.
    CSVector Cross(const CSVector& v) const
    {
        return Make(double(y) * v.z - double(z) * v.y,
                    double(z) * v.x - double(x) * v.z,
                    double(x) * v.y - double(y) * v.x);
    }
    // The point halfway between this and v.
    CSVector HalfwayBetween(const CSVector& v) const
    {
        return Make((double(x) + v.x) * 0.5, (double(y) + v.y) * 0.5, (double(z) + v.z) * 0.5);
    }
    // Each component squared.
    CSVector SquareTerms() const { return Make(double(x) * x, double(y) * y, double(z) * z); }

    // The largest absolute component, and its index (0 x, 1 y, 2 z). Ties and
    // comparisons with a NaN go to the later component.
    float DominantCoordinate() const { return orvia::detail::DominantCoordinate(x, y, z); }
    int DominantCoordinateIndex() const { return orvia::detail::DominantCoordinateIndex(x, y, z); }
    // The largest and smallest signed components and their indices.
    float MaximumCoordinate() const { return orvia::detail::SelectCoordinate(MaximumCoordinateIndex(), x, y, z); }
    int MaximumCoordinateIndex() const { return orvia::detail::MaximumCoordinateIndex(x, y, z); }
    float MinimumCoordinate() const { return orvia::detail::SelectCoordinate(MinimumCoordinateIndex(), x, y, z); }
    int MinimumCoordinateIndex() const { return orvia::detail::MinimumCoordinateIndex(x, y, z); }

    // The address of x; y and z follow it.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    bool operator==(const CSVector&) const = default;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    static float R(double d) { return static_cast<float>(d); }
    static CSVector Make(double px, double py, double pz) { return CSVector(R(px), R(py), R(pz)); }
    double DoubleSumSquare() const { return double(x) * x + double(y) * y + double(z) * z; }
};

static_assert(sizeof(CSVector) == 12);
