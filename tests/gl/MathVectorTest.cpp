#include "gl/math/Plane.h"
#include "gl/math/Vector2f.h"
#include "gl/math/Vector3f.h"
#include "gl/math/Vector4f.h"
#include "gl/math/VectorFunctions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace
{

bool SameBits(const CVector3f& a, const CVector3f& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0
           && std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

void ExpectNear(const CVector3f& actual, const CVector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathVector, NormalizeSkipsZeroAndUnitLengths)
{
    const CVector3f unit(0.36f, 0.48f, 0.8f); // length exactly 1 in float
    ASSERT_EQ(unit.Length(), 1.0f);
    for (const CVector3f& v : {CVector3f(0, 0, 0), CVector3f(-0.0f, 0, 0), unit})
    {
        CVector3f n = v;
        EXPECT_TRUE(SameBits(n.Normalize(), v));
    }
    CVector3f n(3, 0, 4);
    ExpectNear(n.Normalize(), CVector3f(0.6f, 0, 0.8f), 1e-7f);

    CVector2f out;
    CVector2f(3, 4).Normalized(out);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_TRUE(CVector2f(0, 0).Normalized(out).IsEqual(CVector2f(0, 0)));
}

TEST(MathVector, ZeroAndUnitTestsUseFloatEpsilon)
{
    EXPECT_TRUE(CVector3f(0, 0, 1e-8f).IsZero());
    EXPECT_FALSE(CVector3f(0, 0, 2e-7f).IsZero());
    EXPECT_TRUE(CVector3f(0, 1.00000005f, 0).IsUnit());
    EXPECT_FALSE(CVector3f(0, 1.0000003f, 0).IsUnit());
    EXPECT_TRUE(IsNearZero(1.1e-7));
    EXPECT_FALSE(IsNearZero(1.1920928955078125e-7));
    EXPECT_FALSE(IsNearZero(-1.2e-7));
}

TEST(MathVector, RotationsAboutAxes)
{
    CVector3f out;
    ExpectNear(CVector3f(1, 0, 0).RotatedZ(out, 90.0), CVector3f(0, 1, 0), 1e-7f);
    ExpectNear(CVector3f(0, 1, 0).RotatedX(out, 90.0), CVector3f(0, 0, 1), 1e-7f);
    ExpectNear(CVector3f(0, 0, 1).RotatedY(out, 90.0), CVector3f(1, 0, 0), 1e-7f);
    // About an arbitrary axis: the same as CMatrix4f::SetRotation's matrix.
    const CVector3f v(1.0f, -2.0f, 0.5f), axis(1.0f, 1.0f, 2.0f);
    CVector3f about;
    v.RotatedAbout(about, 73.0, axis);
    float a[3], p[3], r[3];
    CMatrix4f m;
    m.SetRotation(73.0, axis.CopyTo(a)).RotateVector(r, v.CopyTo(p));
    ExpectNear(about, CVector3f(r), 1e-6f);
    // An angle of exactly 0 copies, bit for bit.
    EXPECT_TRUE(SameBits(v.RotatedAbout(out, 0.0, axis), v));
    EXPECT_TRUE(SameBits(v.RotatedZ(out, 0.0), v));
    // CVector4f rotates (x, y, z) and carries w.
    CVector4f w4;
    CVector4f(1, 0, 0, 7).RotatedZ(w4, 90.0);
    EXPECT_NEAR(w4.y, 1.0f, 1e-7f);
    EXPECT_EQ(w4.w, 7.0f);
}

TEST(MathVector, DivisionAndDehomogenizeByExactlyZero)
{
    CVector3f out(9, 9, 9);
    EXPECT_TRUE(CVector3f(2, 4, 6).DividedBy(out, 0.0f).IsEqual(CVector3f(0, 0, 0)));
    CVector3f inPlace(2, 4, 6);
    EXPECT_TRUE(inPlace.DivideBy(0.0f).IsEqual(CVector3f(2, 4, 6)));
    EXPECT_TRUE(inPlace.DivideBy(2.0f).IsEqual(CVector3f(1, 2, 3)));

    struct Case
    {
        CVector4f in;
        CVector3f expected;
    };
    const Case cases[] = {
        {{2, 4, 6, 2}, {1, 2, 3}},
        {{2, 4, 6, 0}, {2, 4, 6}},
        {{2, 4, 6, 1}, {2, 4, 6}},
        {{2, 4, 6, -0.5f}, {-4, -8, -12}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.in.Dehomogenize(out).IsEqual(c.expected)) << c.in.w;

    CVector4f v(0, 3, 4, 10);
    v.Normalize3();
    EXPECT_FLOAT_EQ(v.w, 2.0f);
}

TEST(MathVector, DirectionAsColour)
{
    CVector3f colour;
    ExpectNear(CVector3f(0, 0, 5).AsColor(colour), CVector3f(0.5f, 0.5f, 1.0f), 1e-7f);
    ExpectNear(CVector3f(-2, 0, 0).ToColor(), CVector3f(0.0f, 0.5f, 0.5f), 1e-7f);
}

TEST(MathVector, PlaneFromPointsAndClassification)
{
    CPlane plane;
    plane.SetFromPoints(CVector3f(0, 0, 0), CVector3f(1, 0, 0), CVector3f(0, 1, 0));
    EXPECT_TRUE(plane.IsEqual(CPlane(0, 0, 1, 0)));

    struct Case
    {
        float z;
        int expected;
    };
    const Case cases[] = {
        {0.0f, CPlane::kOnPlane},   {0.004f, CPlane::kOnPlane}, {-0.004f, CPlane::kOnPlane},
        {0.006f, CPlane::kInFront}, {-0.006f, CPlane::kBehind}, {5.0f, CPlane::kInFront},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plane.Classify(CVector3f(3, -7, c.z)), c.expected) << c.z;

    // Moved through a point, the plane keeps its normal.
    plane.SetPoint(CVector3f(0, 0, 2));
    EXPECT_EQ(plane.d, -2.0f);
    EXPECT_EQ(plane.Classify(CVector3f(0, 0, 1)), CPlane::kBehind);

    CPlane scaled(0, 0, 2, -4);
    EXPECT_TRUE(scaled.Normalize().IsEqual(CPlane(0, 0, 1, -2)));
    CPlane degenerate(0, 0, 0, 3);
    EXPECT_TRUE(degenerate.Normalize().IsEqual(CPlane(0, 0, 0, 3)));
}

TEST(MathVector, PlaneIntersectionAndInterpolation)
{
    const CPlane x(1, 0, 0, -1), y(0, 1, 0, -2), z(0, 0, 1, -3);
    CVector3f point;
    ASSERT_TRUE(x.Intersect3(y, z, point));
    ExpectNear(point, CVector3f(1, 2, 3), 1e-6f);

    // Parallel planes meet nowhere; the output is untouched.
    const CVector3f marker(9, 9, 9);
    point = marker;
    EXPECT_FALSE(z.Intersect3(CPlane(0, 0, 1, 1), CPlane(0, 0, 2, 5), point));
    EXPECT_TRUE(point.IsEqual(marker));

    CPlane half;
    CPlane(1, 0, 0, 0).Interpolate(half, CPlane(0, 1, 0, 4), 0.5f);
    EXPECT_NEAR(half.a, 0.70710678f, 1e-6f);
    EXPECT_NEAR(half.b, 0.70710678f, 1e-6f);
    EXPECT_EQ(half.d, 2.0f);
}

TEST(MathVector, TriangleWinding)
{
    const float a[4] = {0, 0, -1, 1}, b[4] = {1, 0, -1, 1}, c[4] = {0, 1, -1, 1};
    const CMatrix4f identity;
    EXPECT_FALSE(IsTriangleClockwise(a, b, c, identity));
    EXPECT_TRUE(IsTriangleClockwise(a, c, b, identity));
    // A rotation keeps the winding; a mirror flips it.
    CMatrix4f turned, mirrored;
    turned.SetRotationY(140.0);
    EXPECT_FALSE(IsTriangleClockwise(a, b, c, turned));
    const float flipX[3] = {-1, 1, 1};
    mirrored.SetScale(flipX);
    EXPECT_TRUE(IsTriangleClockwise(a, b, c, mirrored));
}

TEST(MathVector, SeparateFloatOperations)
{
    ExpectNear(PointDifference(1, 2, 3, 4, 6, 8), CVector3f(3, 4, 5), 0.0f);
    EXPECT_FLOAT_EQ(PointDistance(1, 2, 3, 4, 6, 3), 5.0f);
    EXPECT_FLOAT_EQ(VectorDot(1, 2, 3, 4, 5, 6), 32.0f);
    ExpectNear(VectorCross(1, 0, 0, 0, 1, 0), CVector3f(0, 0, 1), 0.0f);
    ExpectNear(VectorNormalized(0, 3, 4), CVector3f(0, 0.6f, 0.8f), 1e-7f);
    ExpectNear(VectorProjected(3, 4, 5, 0, 0, 10), CVector3f(0, 0, 5), 1e-6f);
    // A zero vector has no direction: the results are zero, not NaN.
    ExpectNear(VectorNormalized(0, 0, 0), CVector3f(0, 0, 0), 0.0f);
    ExpectNear(VectorProjected(3, 4, 5, 0, 0, 0), CVector3f(0, 0, 0), 0.0f);

    const double m[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    ExpectNear(TransformByRowMajorDouble(1, 1, 1, m), CVector3f(6, 15, 24), 0.0f);

    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5, 0, 10), 0);
    EXPECT_EQ(Clamp(0.25, 0.0, 1.0), 0.25);
}

} // namespace
