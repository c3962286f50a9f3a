// Float and double vectors: precision of the float forms, reciprocal
// division, 2D operands, conversions and the coordinate selectors.

#include "core/types/SVector.h"
#include "core/types/SVector2D.h"
#include "core/types/Vector.h"
#include "core/types/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>

void PrintTo(const CSVector& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

void PrintTo(const CVector& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

void PrintTo(const CSVector2D& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

void PrintTo(const CVector2D& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

namespace {

// Arrays of these types are handed around as packed component arrays.
static_assert(std::is_standard_layout_v<CSVector> && std::is_trivially_copyable_v<CSVector>);
static_assert(std::is_standard_layout_v<CVector> && std::is_trivially_copyable_v<CVector>);
static_assert(std::is_standard_layout_v<CSVector2D> && std::is_trivially_copyable_v<CSVector2D>);
static_assert(std::is_standard_layout_v<CVector2D> && std::is_trivially_copyable_v<CVector2D>);

TEST(Vectors, DefaultsAreZero)
{
    EXPECT_EQ(CSVector2D(), CSVector2D(0, 0));
    EXPECT_EQ(CVector2D(), CVector2D(0, 0));
    EXPECT_EQ(CSVector(), CSVector(0, 0, 0));
    EXPECT_EQ(CVector(), CVector(0, 0, 0));
}

TEST(SVector, SumsAreRoundedOnceAtTheEnd)
{
    // Float accumulation would lose the 1 against 1e8.
    EXPECT_EQ(CSVector(1e8f, 1.0f, -1e8f).Dot(CSVector(1, 1, 1)), 1.0f);

    // The sum of squares is 1.00000001 in double: it rounds to 1 as a float,
    // but the double length keeps it.
    const CSVector v(1.0f, 1e-4f, 0.0f);
    EXPECT_EQ(v.Length(), 1.0f);
    EXPECT_EQ(v.SumSquare(), 1.0f);
    EXPECT_GT(v.DoubleLength(), 1.0);
    EXPECT_DOUBLE_EQ(CSVector(3, 4, 12).DoubleLength(), 13.0);
}

TEST(SVector, Operators)
{
    struct Case
    {
        const char* what;
        CSVector result;
        CSVector expected;
    };
    const CSVector a(1, 2, 3);
    const Case cases[] = {
        {"+ vector", a + CSVector(1, 1, 1), {2, 3, 4}},
        {"- vector", a - CSVector(1, 1, 1), {0, 1, 2}},
        {"+ point3", a + CPoint3D(1, -2, 3), {2, 0, 6}},
        {"- point3", a - CPoint3D(1, -2, 3), {0, 4, 0}},
        {"+ 2D vector keeps z", a + CSVector2D(1, 1), {2, 3, 3}},
        {"- 2D vector keeps z", a - CSVector2D(1, 1), {0, 1, 3}},
        {"+ 2D point keeps z", a + CPoint2D(5, 5), {6, 7, 3}},
        {"- 2D point keeps z", a - CPoint2D(5, 5), {-4, -3, 3}},
        {"negation", -a, {-1, -2, -3}},
        {"* vector is componentwise", a * CSVector(2, 2, 2), {2, 4, 6}},
        {"* scalar", a * 0.5f, {0.5f, 1, 1.5f}},
        {"/ scalar", CSVector(2, 4, 8) / 2.0f, {1, 2, 4}},
        {"/ vector", CSVector(2, 9, 8) / CSVector(2, 3, 4), {1, 3, 2}},
        {"cross", CSVector(1, 0, 0).Cross(CSVector(0, 1, 0)), {0, 0, 1}},
        {"cross", CSVector(2, 3, 4).Cross(CSVector(5, 6, 7)), {-3, 6, -3}},
        {"halfway", CSVector(0, 2, 4).HalfwayBetween(CSVector(2, 4, 8)), {1, 3, 6}},
        {"square terms", CSVector(-2, 3, 0.5f).SquareTerms(), {4, 9, 0.25f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    const CSVector inf = CSVector(1, -1, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
    EXPECT_TRUE(std::isinf(inf.y) && inf.y < 0);
    EXPECT_TRUE(std::isnan(inf.z));
}

TEST(Vector, Operators)
{
    struct Case
    {
        const char* what;
        CVector result;
        CVector expected;
    };
    const CVector a(1, 2, 3);
    const Case cases[] = {
        {"+ vector", a + CVector(1, 1, 1), {2, 3, 4}},
        {"+ point3", a + CPoint3D(1, 1, 1), {2, 3, 4}},
        {"+ 2D vector keeps z", a + CVector2D(1, 1), {2, 3, 3}},
        {"+ 2D point keeps z", a + CPoint2D(1, 1), {2, 3, 3}},
        {"- vector", a - CVector(1, 1, 1), {0, 1, 2}},
        {"- float vector", a - CSVector(0.5f, 0.5f, 0.5f), {0.5, 1.5, 2.5}},
        {"- point3", a - CPoint3D(1, 1, 1), {0, 1, 2}},
        {"- 2D vector keeps z", a - CVector2D(1, 1), {0, 1, 3}},
        {"- 2D point keeps z", a - CPoint2D(1, 1), {0, 1, 3}},
        {"negation", -a, {-1, -2, -3}},
        {"* vector", a * CVector(2, 3, 4), {2, 6, 12}},
        {"* float vector", a * CSVector(2, 3, 4), {2, 6, 12}},
        {"* scalar", a * 2.0, {2, 4, 6}},
        {"/ vector divides", CVector(49, 49, 49) / CVector(49, 7, 1), {1, 7, 49}},
        // Multiplying by a reciprocal is not dividing: 49 * (1 / 49) < 1.
        {"/ scalar multiplies by the reciprocal", CVector(49, 98, 0) / 49.0, {49 * (1.0 / 49), 98 * (1.0 / 49), 0}},
        {"/ float vector multiplies by reciprocals", CVector(49, 6, 8) / CSVector(49, 3, 4),
         {49 * (1.0 / 49), 6 * (1.0 / 3), 2}},
        {"cross", CVector(2, 3, 4).Cross(CVector(5, 6, 7)), {-3, 6, -3}},
        {"halfway", CVector(0, 2, 4).HalfwayBetween(CVector(2, 4, 8)), {1, 3, 6}},
        {"square terms", CVector(-2, 3, 0.5).SquareTerms(), {4, 9, 0.25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    EXPECT_LT((CVector(49, 0, 0) / 49.0).x, 1.0);
    EXPECT_EQ((CVector(49, 0, 0) / CVector(49, 1, 1)).x, 1.0);
    EXPECT_DOUBLE_EQ(CVector(2, 3, 6).Length(), 7.0);
    EXPECT_DOUBLE_EQ(CVector(2, 3, 6).DoubleLength(), 7.0);
    EXPECT_DOUBLE_EQ(CVector(2, 3, 6).SumSquare(), 49.0);
    EXPECT_DOUBLE_EQ(CVector(1, 2, 3).Dot(CVector(4, -5, 6)), 12.0);
}

TEST(Vector, Conversions)
{
    EXPECT_EQ(CVector(CPoint2D(4, 5)), CVector(4, 5, 0));
    EXPECT_EQ(CVector(CVector2D(4.5, 5)), CVector(4.5, 5, 0));
    EXPECT_EQ(CVector(CPoint3D(-1, 2, -3)), CVector(-1, 2, -3));
    EXPECT_EQ(CVector(CSVector(0.1f, 2, 3)), CVector(double(0.1f), 2, 3));

    // Assigning a 2D value clears z.
    CVector v(7, 8, 9);
    v = CVector2D(1, 2);
    EXPECT_EQ(v, CVector(1, 2, 0));
    v.SetVector(7, 8, 9);
    v = CPoint2D(3, 4);
    EXPECT_EQ(v, CVector(3, 4, 0));
    v = CPoint3D(5, 6, 7);
    EXPECT_EQ(v, CVector(5, 6, 7));
    v = CSVector(0.5f, 1, 2);
    EXPECT_EQ(v, CVector(0.5, 1, 2));

    // Back to floats, each component rounded.
    const CSVector rounded = CVector(0.1, 1e300, -1e-300);
    EXPECT_EQ(rounded.x, 0.1f);
    EXPECT_TRUE(std::isinf(rounded.y));
    EXPECT_EQ(rounded.z, -0.0f);

    // The component pointer is the address of x, followed by y and z.
    const CVector c(1, 2, 3);
    const double* p = c;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 3);
    CSVector s(4, 5, 6);
    float* q = s;
    q[1] = 9;
    EXPECT_EQ(s.y, 9);
}

// The selector rules for a float vector and a double vector alike.
struct SelectorCase
{
    double x, y, z;
    double dominant;
    int dominantIndex;
    int maximumIndex;
    int minimumIndex;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const SelectorCase kSelectorCases[] = {
    {3, -3, 1, 3, 1, 0, 1},     // ties go to the later component
    {-5, 2, 1, 5, 0, 1, 0},     // the absolute value, not the signed one
    {1, 1, 1, 1, 2, 2, 2},
    {0, 0, 5, 5, 2, 2, 1},
    {2, -7, 7, 7, 2, 2, 1},
    {4, 1, 2, 4, 0, 0, 1},
    {-1, -2, -3, 3, 2, 0, 2},
    {-8, 3, 8, 8, 2, 2, 0},
    // A comparison with a NaN counts as true.
    {kNaN, 1, 0, 1, 1, 1, 2},
    {1, kNaN, 0, 0, 2, 2, 2},
};

template <typename V, typename T>
void CheckSelectors(const SelectorCase& c)
{
    const V v(static_cast<T>(c.x), static_cast<T>(c.y), static_cast<T>(c.z));
    const T components[3] = {v.x, v.y, v.z};
    EXPECT_EQ(v.DominantCoordinate(), static_cast<T>(c.dominant));
    EXPECT_EQ(v.DominantCoordinateIndex(), c.dominantIndex);
    EXPECT_EQ(v.MaximumCoordinateIndex(), c.maximumIndex);
    EXPECT_EQ(v.MinimumCoordinateIndex(), c.minimumIndex);
    const T maximum = v.MaximumCoordinate();
    const T minimum = v.MinimumCoordinate();
    const T expectedMaximum = components[c.maximumIndex];
    const T expectedMinimum = components[c.minimumIndex];
    EXPECT_TRUE(maximum == expectedMaximum || (std::isnan(maximum) && std::isnan(expectedMaximum)));
    EXPECT_TRUE(minimum == expectedMinimum || (std::isnan(minimum) && std::isnan(expectedMinimum)));
}

TEST(Vectors, CoordinateSelectors)
{
    for (const SelectorCase& c : kSelectorCases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        CheckSelectors<CSVector, float>(c);
        CheckSelectors<CVector, double>(c);
    }
}

TEST(Vector2D, Operators)
{
    struct Case
    {
        const char* what;
        CVector2D result;
        CVector2D expected;
    };
    auto apply = [](CVector2D v, auto op) {
        op(v);
        return v;
    };
    const CVector2D a(2, 8);
    const Case cases[] = {
        {"+= vector", apply(a, [](CVector2D& v) { v += CVector2D(1, 2); }), {3, 10}},
        {"+= point", apply(a, [](CVector2D& v) { v += CPoint2D(1, 2); }), {3, 10}},
        {"+= scalar adds to both", apply(a, [](CVector2D& v) { v += 1.5; }), {3.5, 9.5}},
        {"-= vector", apply(a, [](CVector2D& v) { v -= CVector2D(1, 2); }), {1, 6}},
        {"-= point", apply(a, [](CVector2D& v) { v -= CPoint2D(1, 2); }), {1, 6}},
        {"-= scalar", apply(a, [](CVector2D& v) { v -= 2; }), {0, 6}},
        {"*= scalar", apply(a, [](CVector2D& v) { v *= 0.5; }), {1, 4}},
        {"*= vector", apply(a, [](CVector2D& v) { v *= CVector2D(3, 0.25); }), {6, 2}},
        {"/= scalar", apply(a, [](CVector2D& v) { v /= 2; }), {1, 4}},
        {"/= vector", apply(a, [](CVector2D& v) { v /= CVector2D(4, 8); }), {0.5, 1}},
        {"+ point", a + CPoint2D(-2, 2), {0, 10}},
        {"- point", a - CPoint2D(-2, 2), {4, 6}},
        {"unary -", -a, {-2, -8}},
        {"* scalar", a * 3, {6, 24}},
        {"/ scalar", a / 4, {0.5, 2}},
        {"from point", CVector2D(CPoint2D(-3, 4)), {-3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_DOUBLE_EQ(CVector2D(3, 4).Length(), 5.0);
    EXPECT_DOUBLE_EQ(CVector2D(3, 4).Dot(CVector2D(2, -1)), 2.0);
    EXPECT_LT((CVector2D(49, 0) / 49.0).x, 1.0);
}

TEST(SVector2D, Operators)
{
    struct Case
    {
        const char* what;
        CSVector2D result;
        CSVector2D expected;
    };
    auto apply = [](CSVector2D v, auto op) {
        op(v);
        return v;
    };
    const CSVector2D a(2, 8);
    const Case cases[] = {
        {"+= scalar adds to both", apply(a, [](CSVector2D& v) { v += 1.5f; }), {3.5f, 9.5f}},
        {"-= point", apply(a, [](CSVector2D& v) { v -= CPoint2D(1, 2); }), {1, 6}},
        {"*= vector", apply(a, [](CSVector2D& v) { v *= CSVector2D(3, 0.25f); }), {6, 2}},
        {"/= scalar", apply(a, [](CSVector2D& v) { v /= 2; }), {1, 4}},
        {"/= vector", apply(a, [](CSVector2D& v) { v /= CSVector2D(4, 8); }), {0.5f, 1}},
        {"= point", apply(a, [](CSVector2D& v) { v = CPoint2D(-32768, 7); }), {-32768, 7}},
        {"+ vector", a + CSVector2D(1, 1), {3, 9}},
        {"- vector", a - CSVector2D(1, 1), {1, 7}},
        {"+ point", a + CPoint2D(1, 1), {3, 9}},
        {"unary -", -a, {-2, -8}},
        {"* scalar", a * 0.5f, {1, 4}},
        {"/ scalar", a / 8.0f, {0.25f, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_FLOAT_EQ(CSVector2D(3, 4).Length(), 5.0f);
    EXPECT_FLOAT_EQ(CSVector2D(3, 4).Dot(CSVector2D(2, -1)), 2.0f);
}

} // namespace
