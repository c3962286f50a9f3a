#include "gl/math/BezierSolver.h"
#include "gl/math/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Point = CSpline::Point;

std::vector<double> Roots(double a, double b, double c, double d)
{
    double roots[3] = {-99, -99, -99};
    const int count = SolveCubic(a, b, c, d, roots);
    return std::vector<double>(roots, roots + count);
}

TEST(MathSpline, SolveCubicRootsAndTheirOrder)
{
    struct Case
    {
        const char* name;
        double a, b, c, d;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"three roots in the solver's order", 1, -6, 11, -6, {3, 2, 1}},
        {"triple root", 1, -3, 3, -1, {1}},
        {"zero", 1, 0, 0, 0, {0}},
        {"one real root", 1, 0, 0, -8, {2}},
        {"double root", 1, -5, 8, -4, {2, 1}},
        // A vanishing cubic term (x(t) of evenly spaced handles): no division by zero.
        {"quadratic", 0, 1, -3, 2, {1, 2}},
        {"quadratic double root", 0, 1, -2, 1, {1}},
        {"quadratic without real roots", 0, 1, 0, 1, {}},
        {"linear", 0, 0, 2, -1, {0.5}},
        {"constant", 0, 0, 0, 5, {}},
        {"all zero", 0, 0, 0, 0, {0}},
        {"negligible cubic term", 1e-20, 0, 3, -1.5, {0.5}},
        {"rounding residue of evenly spaced handles", 2.2e-16, 0, 90, -45, {0.5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<double> roots = Roots(c.a, c.b, c.c, c.d);
        ASSERT_EQ(roots.size(), c.expected.size());
        for (size_t i = 0; i < roots.size(); ++i)
            EXPECT_NEAR(roots[i], c.expected[i], 1e-6) << i;
    }
    EXPECT_DOUBLE_EQ(CubeRoot(-27.0), -3.0);
    EXPECT_DOUBLE_EQ(CubeRoot(8.0), 2.0);
}

TEST(MathSpline, CurveEndsAndTheSymmetricCase)
{
    const CSpline s(Point{0, 0}, Point{1, 1}, Point{0.5, 0.2}, Point{0.5, 0.2});
    EXPECT_NEAR(s.YForX(0.0), 0.0, 1e-12);
    EXPECT_EQ(s.YForX(1.0), 1.0);
    EXPECT_DOUBLE_EQ(s.TForX(0.5), 0.5);
    // Outside the curve's range there is no root: t = 0, the start value.
    EXPECT_EQ(s.TForX(-0.5), 0.0);
    EXPECT_EQ(s.TForX(1.5), 0.0);
    EXPECT_EQ(s.YForX(1.5), 0.0);

    const CSpline curve(Point{2, -3}, Point{7, 11}, Point{3.3, 4.4}, Point{5.5, -6.6});
    const Point start = curve.Evaluate(0.0), end = curve.Evaluate(1.0);
    EXPECT_EQ(start.x, 2.0);
    EXPECT_EQ(start.y, -3.0);
    EXPECT_EQ(end.x, 7.0);
    EXPECT_EQ(end.y, 11.0);
    // Read the other way round, on a curve that rises in y.
    const CSpline rising(Point{0, 0}, Point{10, 6}, Point{2, 1}, Point{7, 5});
    const double t = 0.37;
    EXPECT_NEAR(rising.TForY(rising.YAt(t)), t, 1e-9);
    EXPECT_NEAR(rising.XForY(rising.YAt(t)), rising.XAt(t), 1e-9);
}

TEST(MathSpline, EvenlySpacedHandlesReadAsAFunction)
{
    struct Case
    {
        const char* name;
        CSpline spline;
    };
    // Handles at one and two thirds of the interval make x(t) linear.
    const Case cases[] = {
        {"frames 10 to 40", CSpline(Point{10, 0}, Point{40, 100}, Point{20, 0}, Point{30, 100})},
        {"unit interval", CSpline(Point{0, 0}, Point{1, 1}, Point{1.0 / 3, 0.0}, Point{2.0 / 3, 1.0})},
        {"falling value", CSpline(Point{0, 5}, Point{3, -5}, Point{1, 5}, Point{2, -5})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSpline& s = c.spline;
        const double x0 = s.Start().x, x1 = s.End().x;
        EXPECT_NEAR(s.YForX(x0), s.Start().y, 1e-12);
        EXPECT_NEAR(s.YForX(x1), s.End().y, 1e-12);
        // The handles are symmetric: half way in x is half way in y.
        EXPECT_NEAR(s.YForX(0.5 * (x0 + x1)), 0.5 * (s.Start().y + s.End().y), 1e-9);
        for (int k = 0; k <= 20; ++k)
        {
            const double x = x0 + (x1 - x0) * k / 20.0;
            EXPECT_NEAR(s.XAt(s.TForX(x)), x, 1e-9 * (x1 - x0)) << x;
        }
    }
}

TEST(MathSpline, EveryFrameOfMonotonicKeysFindsItsParameter)
{
    // Key layouts where rounding pushes the closed form's root past the end:
    // a handle lying on its key (a double root at t = 1), a very short
    // incoming handle, and an uneven pair. Each frame must find its own t and
    // never fall back to the start value.
    struct Case
    {
        const char* name;
        CSpline spline;
    };
    const Case cases[] = {
        {"handle on the end key", CSpline(Point{0, 0}, Point{100, 1}, Point{33, 0}, Point{100, 1})},
        {"short incoming handle", CSpline(Point{0, 0}, Point{100, 1}, Point{30, 0}, Point{99.99, 1})},
        {"shorter incoming handle", CSpline(Point{0, 0}, Point{100, 1}, Point{50, 0}, Point{99.999, 1})},
        {"ease in and out", CSpline(Point{0, 0}, Point{50, 1}, Point{25, 0}, Point{25, 1})},
        {"uneven", CSpline(Point{3.7, 0}, Point{95.1, 1}, Point{9.9, 0.3}, Point{70.2, 0.7})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSpline& s = c.spline;
        const double x0 = s.Start().x, x1 = s.End().x;
        for (int k = 0; k <= 200; ++k)
        {
            const double x = x0 + (x1 - x0) * k / 200.0;
            EXPECT_NEAR(s.XAt(s.TForX(x)), x, 1e-9 * (x1 - x0)) << x;
        }
        EXPECT_NEAR(s.YForX(x1), s.End().y, 1e-9);
    }
}

} // namespace
