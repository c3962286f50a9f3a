#include "gl/math/FloatGeometry.h"
#include "gl/math/FloatMatrixFunctions.h"
#include "gl/math/FloatQuatFunctions.h"
#include "gl/math/FloatVectorFunctions.h"
#include "gl/math/LcgRandom.h"
#include "gl/math/Matrix4f.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void ExpectNear(const Float3& actual, const Float3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Float4x4& actual, const Float4x4& expected, float tolerance)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
}

Float4x4 Identity4()
{
    Float4x4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

Float4x4 Sample(float base)
{
    Float4x4 m;
    for (int k = 0; k < 16; ++k)
        m.m[k] = base + static_cast<float>((k * 7) % 5) - 0.5f * k;
    return m;
}

Float4x4 FromMatrix4f(const CMatrix4f& source)
{
    Float4x4 m;
    for (int k = 0; k < 16; ++k)
        m.m[k] = source[k];
    return m;
}

float Det3(const Float3x3& m)
{
    return Det3x3(m);
}

TEST(MathFloatLibrary, ProductsAreAliasSafe)
{
    const Float4x4 a = Sample(1.0f), b = Sample(-2.0f);
    Float4x4 separate;
    Mul4x4(separate, a, b);
    ExpectNear(separate, a.Mul4x4(b), 0.0f);
    Float4x4 left = a, right = b;
    Mul4x4(left, left, b);
    Mul4x4(right, a, right);
    ExpectNear(left, separate, 0.0f);
    ExpectNear(right, separate, 0.0f);
    Float4x4 same = a;
    Mul4x4(same, same, same);
    ExpectNear(same, a.Mul4x4(a), 0.0f);

    Float3x3 m3 = {{1, 2, 3, 4, 5, 6, 7, 8, 10}}, p3;
    Mul3x3(p3, m3, m3);
    Mul3x3(m3, m3, m3);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(m3.m[k], p3.m[k]);

    Float4x4 sum = a;
    Add4x4(sum, sum, b);
    EXPECT_EQ(sum.m[5], a.m[5] + b.m[5]);
}

TEST(MathFloatLibrary, NormalisersZeroTinyVectors)
{
    struct Case
    {
        Float3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 0.000005f}, {0, 0, 0}},
        {{0, 0, 2}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 0, -4}, {0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases)
    {
        Float3 v = c.in;
        Normalize3(v);
        ExpectNear(v, c.expected, 1e-7f);
    }
    Float3 v(0, 0, 4);
    EXPECT_FLOAT_EQ(v.Normalize3(), 0.25f);
    Float3 tiny(0, 0, 1e-6f);
    EXPECT_EQ(tiny.Normalize3(), 0.0f);
    Float4 v4(0, 0, 0, 5);
    Normalize4(v4);
    EXPECT_FLOAT_EQ(v4.w, 1.0f);
}

TEST(MathFloatLibrary, VectorHelpers)
{
    Float3 r;
    Reflect3(r, Float3(0, 0, 1), Float3(1, 0, 1));
    ExpectNear(r, Float3(-1, 0, 1), 0.0f);
    Float3 v(1, 2, 3);
    RemoveComponent3(v, Float3(0, 1, 0));
    ExpectNear(v, Float3(1, 0, 3), 0.0f);
    MulAdd3(v, Float3(1, 1, 1), 2.0f);
    ExpectNear(v, Float3(3, 2, 5), 0.0f);

    // Matrix-vector forms against the matrix class.
    CMatrix4f source;
    source.Translate(1, 2, 3).Rotate(40.0, 1, 1, 0).ScaleAxes(2, 2, 2);
    const Float4x4 m = FromMatrix4f(source);
    float expected[4];
    source.Transform(expected, 0.5f, -1.0f, 2.0f, 1.0f);
    Float3 p;
    MulMat4Point3(p, m, Float3(0.5f, -1.0f, 2.0f));
    ExpectNear(p, Float3(expected[0], expected[1], expected[2]), 1e-5f);
    ProjectMat4Point3(p, m, Float3(0.5f, -1.0f, 2.0f));
    ExpectNear(p, Float3(expected[0], expected[1], expected[2]), 1e-5f);
    // The row form is the transposed matrix.
    Float4x4 transposed;
    Transpose4x4(transposed, m);
    Float3 q;
    MulPoint3Mat4(q, Float3(0.5f, -1.0f, 2.0f), transposed);
    ExpectNear(q, p, 1e-5f);
    // A w near zero is not divided by.
    Float4x4 flat{};
    flat.m[0] = 2.0f;
    ProjectMat4Point3(p, flat, Float3(3, 0, 0));
    ExpectNear(p, Float3(6, 0, 0), 0.0f);
}

TEST(MathFloatLibrary, InversionAndSingularMatrices)
{
    CMatrix4f source;
    source.Translate(1, -2, 3).Rotate(70.0, 0.2, 1, 0.4).ScaleAxes(1, 3, 0.5);
    const Float4x4 m = FromMatrix4f(source);
    Float4x4 inverse, product;
    ASSERT_TRUE(Invert4x4(inverse, m));
    Mul4x4(product, m, inverse);
    ExpectNear(product, Identity4(), 1e-5f);

    Float4x4 singular{};
    singular.m[0] = 1.0f;
    EXPECT_FALSE(Invert4x4(inverse, singular));
    ExpectNear(inverse, Identity4(), 0.0f);

    const Float3x3 m3 = {{2, 0, 1, 1, 3, 0, 0, 1, 4}};
    Float3x3 inv3, p3;
    ASSERT_TRUE(Invert3x3(inv3, m3));
    Mul3x3(p3, m3, inv3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p3(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
    const Float3x3 rankOne = {{1, 2, 3, 2, 4, 6, 3, 6, 9}};
    EXPECT_FALSE(Invert3x3(inv3, rankOne));
    EXPECT_EQ(inv3(1, 1), 1.0f);

    // The rigid inverse undoes rotation plus translation.
    CMatrix4f rigidSource;
    rigidSource.Translate(4, 5, 6).Rotate(30, 0, 0, 1);
    const Float4x4 rigid = FromMatrix4f(rigidSource);
    InvertRigid4x4(inverse, rigid);
    Mul4x4(product, rigid, inverse);
    ExpectNear(product, Identity4(), 1e-5f);

    EXPECT_FLOAT_EQ(Norm1Mat3(m3), 5.0f);     // column sums 3, 4, 5
    EXPECT_FLOAT_EQ(NormInfMat3(m3), 5.0f);   // row sums 3, 4, 5
    EXPECT_FLOAT_EQ(Det3(m3), 25.0f);
}

TEST(MathFloatLibrary, RotationBetweenVectors)
{
    struct Case
    {
        const char* name;
        Float3 from, to;
    };
    const Case cases[] = {
        {"x to y", {1, 0, 0}, {0, 1, 0}},
        {"same", {0, 0, 1}, {0, 0, 1}},
        {"oblique", {0.6f, 0.8f, 0}, {0, 0.6f, -0.8f}},
        {"opposite", {0, 0, 1}, {0, 0, -1}},
        {"opposite oblique", {0.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Float3x3 r;
        RotationBetweenMat3(r, c.from, c.to);
        ExpectNear(MulMat3Vec3(r, c.from), c.to, 1e-5f);
        // A rotation, never a reflection.
        EXPECT_NEAR(Det3(r), 1.0f, 1e-5f);
    }
}

TEST(MathFloatLibrary, ViewingAndProjectionMatrices)
{
    Float4x4 view;
    LookAt(view, Float3(0, 0, 5), Float3(0, 0, 0), Float3(0, 1, 0));
    Float4x4 expected = Identity4();
    expected.m[14] = -5.0f;
    ExpectNear(view, expected, 1e-6f);

    CMatrix4f reference;
    Float4x4 m;
    Frustum(m, -1, 2, -0.5f, 1, 1, 50);
    ExpectNear(m, FromMatrix4f(reference.SetFrustum(-1, 2, -0.5f, 1, 1, 50)), 1e-6f);
    Ortho(m, 0, 720, 0, 576, -1, 1);
    ExpectNear(m, FromMatrix4f(reference.SetOrtho(0, 720, 0, 576, -1, 1)), 1e-6f);
    Perspective(m, 60, 1.5f, 1, 100);
    ExpectNear(m, FromMatrix4f(reference.SetPerspective(60, 1.5f, 1, 100)), 1e-4f);

    // Degenerate volumes give zero instead of dividing by zero.
    const Float4x4 zero{};
    Frustum(m, 1, 1, -1, 1, 1, 10);
    ExpectNear(m, zero, 0.0f);
    Ortho(m, -1, 1, -1, 1, 2, 2);
    ExpectNear(m, zero, 0.0f);
    Perspective(m, 0, 1, 1, 10);
    ExpectNear(m, zero, 0.0f);
    Perspective(m, 60, 0, 1, 10);
    ExpectNear(m, zero, 0.0f);
}

TEST(MathFloatLibrary, QuaternionsAndMatrices)
{
    FloatQuat q;
    const Float3x3 identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    QuatFromMat3(q, identity);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    const Float3x3 halfTurnY = {{-1, 0, 0, 0, 1, 0, 0, 0, -1}};
    QuatFromMat3(q, halfTurnY);
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-7f);
    EXPECT_NEAR(q.x * q.x + q.z * q.z + q.w * q.w, 0.0f, 1e-12f);

    // Round trips through every branch (positive trace and each largest diagonal).
    const Float3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.48f, 0.6f, 0.64f}};
    for (const Float3& axis : axes)
        for (float angle : {0.5f, 2.5f, 3.1f})
        {
            Float3x3 r, back;
            RotationMat3(r, angle, axis);
            QuatFromMat3(q, r);
            QuatToMat3(back, q);
            for (int k = 0; k < 9; ++k)
                EXPECT_NEAR(back.m[k], r.m[k], 1e-5f) << angle;
        }
}

TEST(MathFloatLibrary, QuaternionSlerpAndTrackball)
{
    FloatQuat q1, q2, out;
    QuatFromAxisAngle(q1, Float3(0, 0, 1), 0.0f);
    QuatFromAxisAngle(q2, Float3(0, 0, 2), 1.0f);
    QuatSlerp(out, 0.0f, q1, q2);
    EXPECT_NEAR(out.w, q1.w, 1e-6f);
    QuatSlerp(out, 1.0f, q1, q2);
    EXPECT_NEAR(out.z, q2.z, 1e-6f);
    QuatSlerp(out, 0.5f, q1, q2);
    EXPECT_NEAR(out.z, std::sin(0.25f), 1e-6f);
    QuatSlerp(out, 0.3f, q2, q2);
    EXPECT_EQ(out.z, q2.z);
    // Opposite quaternions: a finite unit path from q1 to -q1.
    const FloatQuat minusQ2(-q2.x, -q2.y, -q2.z, -q2.w);
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        QuatSlerp(out, t, q2, minusQ2);
        EXPECT_NEAR(Dot4(out, out), 1.0f, 1e-5f) << t;
    }
    QuatSlerp(out, 1.0f, q2, minusQ2);
    EXPECT_NEAR(out.z, minusQ2.z, 1e-6f);

    Trackball(out, Float2(0.1f, 0.2f), Float2(0.1f, 0.2f), 0.8f);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.w, 1.0f);
    Trackball(out, Float2(0.1f, 0.2f), Float2(0.3f, 0.2f), 0.0f);
    EXPECT_EQ(out.w, 1.0f);
    // A drag to the right turns about the vertical axis.
    Trackball(out, Float2(0.0f, 0.0f), Float2(0.2f, 0.0f), 0.8f);
    EXPECT_GT(out.y, 0.0f);
    EXPECT_NEAR(out.x, 0.0f, 1e-7f);
    EXPECT_NEAR(out.z, 0.0f, 1e-7f);

    FloatQuat a(0, 0, std::sin(0.2f), std::cos(0.2f)), b = a;
    b.QuatMul(a);
    EXPECT_NEAR(b.z, std::sin(0.4f), 1e-6f);
    QuatMulReversed(out, a, FloatQuat(1, 0, 0, 0));
    FloatQuat forward;
    QuatMul(forward, FloatQuat(1, 0, 0, 0), a);
    EXPECT_EQ(out.y, forward.y);
}

TEST(MathFloatLibrary, TriangleMeasures)
{
    const Float3 a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 6.0f);
    EXPECT_FLOAT_EQ(TrianglePerimeter(a, b, c), 12.0f);
    Float3 centre;
    EXPECT_FLOAT_EQ(Incircle(centre, a, b, c), 1.0f);
    ExpectNear(centre, Float3(1, 1, 0), 1e-6f);
    EXPECT_FLOAT_EQ(Circumcircle(centre, a, b, c), 2.5f);
    ExpectNear(centre, Float3(2, 1.5f, 0), 1e-6f);

    // Collinear corners have no circles: centre a, radius 0, nothing unbounded.
    const Float3 d(8, 0, 0);
    EXPECT_EQ(Incircle(centre, a, b, d), 0.0f);
    EXPECT_EQ(Circumcircle(centre, b, a, d), 0.0f);
    ExpectNear(centre, b, 0.0f);
    EXPECT_EQ(Circumcircle(centre, a, a, a), 0.0f);
}

TEST(MathFloatLibrary, CubeMapDirections)
{
    struct Case
    {
        int face, i, j, n;
        Float3 expected;
    };
    const float s = 1.0f / std::sqrt(1.5f); // normalising (-0.5, 0.5, 1)
    const Case cases[] = {
        {0, 0, 0, 1, {1, 0, 0}},    {1, 0, 0, 1, {-1, 0, 0}},
        {2, 0, 0, 1, {0, 1, 0}},    {3, 0, 0, 1, {0, -1, 0}},
        {5, 0, 0, 1, {0, 0, -1}},   {4, 0, 0, 2, {-0.5f * s, 0.5f * s, s}},
    };
    for (const Case& c : cases)
    {
        Float3 out;
        CubeMapDirection(c.face, c.i, c.j, c.n, out);
        ExpectNear(out, c.expected, 1e-6f);
    }
}

TEST(MathFloatLibrary, TangentBasis)
{
    Float3x3 basis;
    TangentBasis(basis, Float3(0, 0, 0), Float3(2, 0, 0), Float3(0, 2, 0), Float2(0, 0),
                 Float2(1, 0), Float2(0, 1), Float3(0, 0, 1));
    const Float3x3 expected = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(basis.m[k], expected.m[k], 1e-6f) << k;
    // The normal row turns to the side of the given normal.
    TangentBasis(basis, Float3(0, 0, 0), Float3(2, 0, 0), Float3(0, 2, 0), Float2(0, 0),
                 Float2(1, 0), Float2(0, 1), Float3(0, 0, -1));
    EXPECT_NEAR(basis(2, 2), -1.0f, 1e-6f);
    // Degenerate texture coordinates give zero rows, not NaN.
    TangentBasis(basis, Float3(0, 0, 0), Float3(2, 0, 0), Float3(0, 2, 0), Float2(0.5f, 0.5f),
                 Float2(0.5f, 0.5f), Float2(0.5f, 0.5f), Float3(0, 0, 1));
    for (float e : basis.m)
        EXPECT_TRUE(std::isfinite(e));
}

TEST(MathFloatLibrary, ScalarApproximations)
{
    for (float x : {0.0f, 0.3f, 0.7f, -0.5f})
    {
        EXPECT_NEAR(FastCos12(x), std::cos(x), 1e-6f) << x;
        EXPECT_NEAR(FastCos4(x), std::cos(x), 3e-3f) << x;
    }
    // On the ball near the centre, on the hyperbolic sheet beyond r / sqrt 2.
    EXPECT_FLOAT_EQ(TrackballProject(1.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(TrackballProject(1.0f, 0.6f, 0.0f), 0.8f);
    EXPECT_FLOAT_EQ(TrackballProject(1.0f, 1.0f, 0.0f), 0.5f);
    EXPECT_EQ(TrackballProject(0.0f, 0.0f, 0.0f), 0.0f);
}

TEST(MathFloatLibrary, SeededRandomStaysInItsFifteenBitRange)
{
    // The classic stream from seed 1.
    CLcgRandom random;
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
    // Reseeding replays it.
    random.Seed(1);
    EXPECT_EQ(random.Next(), 41);

    // RandomSigned spans -1 to 16384/16383, never more, whatever the
    // platform's RAND_MAX.
    CLcgRandom signedSource(12345);
    float low = 2.0f, high = -2.0f;
    for (int i = 0; i < 200000; ++i)
    {
        const float v = RandomSigned(signedSource);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LT(low, -0.999f);
    EXPECT_LE(high, 16384.0f / 16383.0f + 1e-6f);
    EXPECT_GT(high, 0.999f);
}

} // namespace
