#include "gl/math/BezierSolver.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kEpsilon = 1.1920928955078125e-7;
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kOneTwentySeventh = 0.037037037037037035;
constexpr double kPiOverThree = 1.0471975511965976;

// Roots of b*t^2 + c*t + d = 0, ascending; the linear and constant cases
// when b (and c) are zero.
int SolveQuadratic(double b, double c, double d, double roots[3])
{
    if (b == 0.0)
    {
        if (c == 0.0)
        {
            if (d != 0.0)
                return 0;
            roots[0] = 0.0; // every t solves 0 = 0: report the start
            return 1;
        }
        roots[0] = -d / c;
        return 1;
    }
    const double disc = c * c - 4.0 * b * d;
    if (std::fabs(disc) <= kEpsilon * c * c)
    {
        roots[0] = -c / (2.0 * b);
        return 1;
    }
    if (disc < 0.0)
        return 0;
    // The stable form: no cancellation between c and the root of disc.
    const double q = -0.5 * (c + std::copysign(std::sqrt(disc), c));
    const double r1 = q / b, r2 = d / q;
    roots[0] = std::min(r1, r2);
    roots[1] = std::max(r1, r2);
    return 2;
}

// Newton steps on the full cubic for a root found with its cubic term dropped.
double Polish(double a, double b, double c, double d, double t)
{
    for (int i = 0; i < 2; ++i)
    {
        const double f = ((a * t + b) * t + c) * t + d;
        const double slope = (3.0 * a * t + 2.0 * b) * t + c;
        if (slope == 0.0)
            break;
        t -= f / slope;
    }
    return t;
}

// Value of the Bezier coordinate with control values p0..p3 at t.
double Bezier(double p0, double p1, double p2, double p3, double t)
{
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// A t in [0, 1] where the coordinate equals `value`, for a value between the
// end values (one exists there since the curve is continuous): bisection.
double Bisect(double p0, double p1, double p2, double p3, double value)
{
    if (p0 == value)
        return 0.0;
    if (p3 == value)
        return 1.0;
    double lo = 0.0, hi = 1.0;
    const bool lowBelow = p0 < value;
    for (int i = 0; i < 64 && lo < hi; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        const double f = Bezier(p0, p1, p2, p3, mid);
        if (f == value)
            return mid;
        if ((f < value) == lowBelow)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace

double CubeRoot(double v)
{
    const double r = std::pow(v, kOneThird);
    if (std::isnan(r) && v < 0.0)
        return -std::pow(-v, kOneThird);
    return r;
}

int SolveCubic(double a, double b, double c, double d, double roots[3])
{
    const double scale = std::max({std::fabs(b), std::fabs(c), std::fabs(d)});
    if (a == 0.0 || std::fabs(a) <= kEpsilon * scale)
    {
        // The closed form divides by a: solve the lower-degree equation.
        const int count = SolveQuadratic(b, c, d, roots);
        if (a != 0.0)
            for (int i = 0; i < count; ++i)
                roots[i] = Polish(a, b, c, d, roots[i]);
        return count;
    }

    const double A = b / a, B = c / a, C = d / a;
    const double p = (B - A * A / 3.0) / 3.0;
    const double q = (C - A * B / 3.0) / 2.0 + A * A * A * kOneTwentySeventh;
    const double D = q * q + p * p * p;

    int count;
    if (-kEpsilon < D && D < kEpsilon)
    {
        if (-kEpsilon < q && q < kEpsilon)
        {
            roots[0] = 0.0;
            count = 1;
        }
        else
        {
            const double u = CubeRoot(-q);
            roots[0] = -u;
            roots[1] = 2.0 * u;
            count = 2;
        }
    }
    else if (D > 0.0)
    {
        const double sd = std::sqrt(D);
        roots[0] = CubeRoot(sd - q) - CubeRoot(sd + q);
        count = 1;
    }
    else
    {
        // Rounding may carry the cosine a hair past 1.
        const double cosine = std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0);
        const double phi = std::acos(cosine) / 3.0;
        const double m = 2.0 * std::sqrt(-p);
        roots[0] = m * std::cos(phi);
        roots[1] = -m * std::cos(phi + kPiOverThree);
        roots[2] = -m * std::cos(phi - kPiOverThree);
        count = 3;
    }
    const double shift = A / 3.0;
    for (int i = 0; i < count; ++i)
        roots[i] -= shift;
    return count;
}

double SolveBezierCoordinate(double p0, double p1, double p2, double p3, double value)
{
    const double a = p3 - 3.0 * p2 + 3.0 * p1 - p0;
    const double b = 3.0 * (p2 - 2.0 * p1 + p0);
    const double c = 3.0 * (p1 - p0);
    const double d = p0 - value;
    double roots[3];
    const int count = SolveCubic(a, b, c, d, roots);
    for (int i = 0; i < count; ++i)
    {
        const double r = roots[i];
        if ((-kEpsilon < r && r < kEpsilon) || (0.0 <= r && r <= 1.0))
            return r;
        // The end of the curve computed a rounding step past 1 is still the end.
        if (r > 1.0 && r < 1.0 + kEpsilon)
            return 1.0;
    }
    // The closed form can miss a root that must exist: near a double root
    // (a handle on its key makes one at the end) it merges two close roots
    // into one outside [0, 1]. A value between the end values has a root in
    // [0, 1]; find it directly rather than jump back to the start.
    if ((p0 <= value && value <= p3) || (p3 <= value && value <= p0))
        return Bisect(p0, p1, p2, p3, value);
    return 0.0;
}
