#include "gl/math/Matrix4f.h"
#include "gl/math/Quaternion.h"
#include "gl/math/QuaternionFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kHalfSqrt2 = 0.70710678f;
constexpr double kPi = 3.141592653589793;

void ExpectNear(const CQuaternion& actual, const CQuaternion& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const CQuaternion& actual, const CQuaternion& expected, float tolerance)
{
    EXPECT_NEAR(std::fabs(actual.Dot(expected)), 1.0f, tolerance)
        << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

bool IsFinite(const CQuaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A few unit quaternions well apart from each other.
const CQuaternion kA(10.0, 20.0, 30.0);
const CQuaternion kB(-40.0, 75.0, 5.0);
const CQuaternion kC(120.0, -10.0, 60.0);
const CQuaternion kD(0.0, 0.0, -80.0);

TEST(MathQuaternion, EulerAngles)
{
    CQuaternion q;
    q.SetEulerAngles(0.0, 0.0, 90.0);
    ExpectNear(q, CQuaternion(0, 0, kHalfSqrt2, kHalfSqrt2), 1e-7f);
    float x, y, z;
    q.GetEulerAngles(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-7f);
    EXPECT_NEAR(y, 0.0f, 1e-7f);
    EXPECT_NEAR(z, kPi / 2, 1e-6f);

    // A half turn comes out exact: the cosine's rounding residue is dropped.
    q.SetEulerAngles(180.0, 0.0, 0.0);
    EXPECT_TRUE(q.IsEqual(CQuaternion(1, 0, 0, 0)));

    // Angles are reduced to [0, 360).
    EXPECT_TRUE(CQuaternion(-90.0, 0.0, 0.0).IsEqual(CQuaternion(270.0, 0.0, 0.0)));
    EXPECT_TRUE(CQuaternion(30.0, 400.0, -700.0).IsEqual(CQuaternion(30.0, 40.0, 20.0)));
}

TEST(MathQuaternion, EulerOrderMatchesTheMatrixBuilder)
{
    const double cases[][3] = {{10, 20, 30}, {-40, 75, 5}, {120, -10, 60}, {0, 90, 0}, {33, 0, -150}};
    for (const auto& a : cases)
    {
        SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        CMatrix4f fromQuaternion, fromMatrix;
        CQuaternion(a[0], a[1], a[2]).ToMatrix(fromQuaternion);
        fromMatrix.SetEulerRotationMatrix(a[0], a[1], a[2]);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(fromQuaternion[k], fromMatrix[k], 1e-6f) << k;
    }
}

TEST(MathQuaternion, ProductsComposeLikeMatrices)
{
    CMatrix4f ma, mb, mab;
    kA.ToMatrix(ma);
    kB.ToMatrix(mb);
    (kA * kB).ToMatrix(mab);
    const CMatrix4f expected = ma * mb;
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(mab[k], expected[k], 1e-6f);
    // The output may be an operand.
    CQuaternion q = kA;
    q.Multiply(q, kB);
    EXPECT_TRUE(q.IsEqual(kA * kB));
    ExpectNear(kA * Inverse(kA), CQuaternion(), 1e-6f);
}

TEST(MathQuaternion, IdentityTest)
{
    struct Case
    {
        CQuaternion q;
        bool identity;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, true},
        {{1e-8f, 0, 0, 1}, true},
        {{0, 0, 0, 0.9999999f}, false},
        {{0, 0, 0, 1.0000001f}, false},
        {{0, 2e-7f, 0, 1}, false},
        {{0, 0, 0, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.q.IsIdentity(), c.identity) << c.q.x << " " << c.q.y << " " << c.q.w;
}

TEST(MathQuaternion, AxisAngle)
{
    float axis[3], angle;
    CQuaternion().GetAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis[0], 0.0f);
    EXPECT_EQ(axis[1], 0.0f);
    EXPECT_EQ(axis[2], 1.0f);

    const float unitAxis[3] = {0.6f, 0.0f, 0.8f};
    const CQuaternion q(unitAxis, 1.2f);
    q.GetAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 1.2f, 1e-6f);
    EXPECT_NEAR(axis[0], 0.6f, 1e-6f);
    EXPECT_NEAR(axis[2], 0.8f, 1e-6f);

    // The axis's length does not change the angle.
    const float longAxis[3] = {3.0f, 0.0f, 4.0f};
    ExpectNear(CQuaternion(longAxis, 1.2f), q, 1e-7f);
    // A zero axis gives identity.
    const float zeroAxis[3] = {0, 0, 0};
    EXPECT_TRUE(CQuaternion(zeroAxis, 1.0f).IsEqual(CQuaternion()));
}

TEST(MathQuaternion, NormalizeClampsAndGuardsZero)
{
    CQuaternion q(0, 0, 3, 4);
    ExpectNear(q.Normalize(), CQuaternion(0, 0, 0.6f, 0.8f), 1e-7f);
    CQuaternion zero(0, 0, 0, 0);
    EXPECT_TRUE(zero.Normalize().IsEqual(CQuaternion()));
    CQuaternion out(5, 5, 5, 5);
    EXPECT_TRUE(kA.Divided(out, 0.0).IsEqual(kA));
    EXPECT_TRUE(CQuaternion(0, 0, 0, 0).Inverse(out).IsEqual(CQuaternion(0, 0, 0, 0)));
}

TEST(MathQuaternion, LogAndExp)
{
    for (const CQuaternion& q : {kA, kB, kC, kD})
    {
        CQuaternion log, back;
        QuaternionExp(back, QuaternionLog(log, q));
        ExpectNear(back, q, 1e-6f);
        // The general forms agree for unit quaternions.
        CQuaternion general;
        q.Log(general).Exp(back);
        ExpectNear(back, q, 1e-6f);
    }
    // Exp of a half turn's logarithm scales the vector part down to zero.
    CQuaternion e;
    QuaternionExp(e, CQuaternion(static_cast<float>(kPi), 0, 0, 0));
    ExpectNear(e, CQuaternion(0, 0, 0, -1), 1e-6f);
    // Pow: half the rotation.
    CQuaternion half;
    QuaternionPow(half, CQuaternion(0.0, 0.0, 90.0), 0.5f);
    ExpectNear(half, CQuaternion(0.0, 0.0, 45.0), 1e-6f);
}

TEST(MathQuaternion, SlerpSpinEndsAndMiddle)
{
    for (int spins : {0, 1, 2})
    {
        SCOPED_TRACE(spins);
        CQuaternion out;
        QuaternionSlerpSpin(out, kA, kB, 0.0f, spins);
        ExpectSameRotation(out, kA, 1e-6f);
        QuaternionSlerpSpin(out, kA, kB, 1.0f, spins);
        ExpectSameRotation(out, kB, 1e-6f);
        QuaternionSlerpSpinShortest(out, kA, -kB, 1.0f, spins);
        ExpectSameRotation(out, kB, 1e-6f);
    }
    // Half way from identity to a quarter turn about Z is an eighth turn.
    CQuaternion out;
    QuaternionSlerpSpin(out, CQuaternion(), CQuaternion(0.0, 0.0, 90.0), 0.5f, 0);
    ExpectNear(out, CQuaternion(0.0, 0.0, 45.0), 1e-6f);
    // The shorter arc is taken whichever sign q2 is given with.
    const CQuaternion nearC = kA.Dot(kC) < 0.0f ? -kC : kC;
    CQuaternion shortest, flipped, direct;
    QuaternionSlerpSpinShortest(shortest, kA, kC, 0.3f, 0);
    QuaternionSlerpSpinShortest(flipped, kA, -kC, 0.3f, 0);
    QuaternionSlerpSpin(direct, kA, nearC, 0.3f, 0);
    ExpectNear(shortest, direct, 1e-6f);
    ExpectNear(flipped, direct, 1e-6f);
}

TEST(MathQuaternion, SlerpSpinDegenerateCases)
{
    // Identical and opposite quaternions give the first one for every t and
    // spin count (rounded unit quaternions never have a cosine of exactly 1).
    for (const CQuaternion& q : {kA, kB, CQuaternion(0.0, 0.0, 90.0), CQuaternion()})
        for (int spins : {0, 1, 3})
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            {
                SCOPED_TRACE(testing::Message() << "spins " << spins << " t " << t);
                CQuaternion out;
                ExpectNear(QuaternionSlerpSpin(out, q, q, t, spins), q, 1e-6f);
                ExpectNear(QuaternionSlerpSpin(out, q, -q, t, spins), q, 1e-6f);
                ExpectNear(QuaternionSlerpSpinShortest(out, q, -q, t, spins), q, 1e-6f);
            }
}

TEST(MathQuaternion, SquadEndsForAnyControls)
{
    struct Case
    {
        const char* name;
        CQuaternion qA, a, b, qB;
    };
    const Case cases[] = {
        {"distinct", kA, kC, kD, kB},
        {"all equal", kA, kA, kA, kA},
        {"opposite keys", kA, kB, kC, -kA},
        {"controls opposite", kA, kB, -kB, kC},
    };
    for (const Case& c : cases)
        for (int spins : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << c.name << " spins " << spins);
            CQuaternion out;
            QuaternionSquadSpinShortest(out, c.qA, c.a, c.b, c.qB, 0.0f, spins);
            ExpectNear(out, c.qA, 1e-6f);
            QuaternionSquadSpinShortest(out, c.qA, c.a, c.b, c.qB, 1.0f, spins);
            ExpectSameRotation(out, c.qB, 1e-6f);
            QuaternionSquadSpin(out, c.qA, c.qB, c.a, c.b, 0.0f, spins);
            ExpectSameRotation(out, c.qA, 1e-6f);
            QuaternionSquadSpin(out, c.qA, c.qB, c.a, c.b, 1.0f, spins);
            ExpectSameRotation(out, c.qB, 1e-6f);
            QuaternionSquadSpinShortest(out, c.qA, c.a, c.b, c.qB, 0.5f, spins);
            EXPECT_TRUE(IsFinite(out));
        }
    // Constant keys stay constant all the way.
    for (float t : {0.2f, 0.5f, 0.9f})
    {
        CQuaternion out;
        ExpectNear(QuaternionSquadSpinShortest(out, kB, kB, kB, kB, t, 0), kB, 1e-6f);
    }
}

TEST(MathQuaternion, SquadControlPoints)
{
    // With both neighbours equal to the key, the control is the key.
    CQuaternion control;
    ExpectNear(QuaternionSquadControl(control, kA, kA, kA), kA, 1e-6f);
    // On a steady turn about one axis the neighbours' logarithms cancel.
    const CQuaternion q0(0.0, 0.0, 10.0), q1(0.0, 0.0, 40.0), q2(0.0, 0.0, 70.0);
    ExpectNear(QuaternionSquadControl(control, q1, q0, q2), q1, 1e-6f);
    CQuaternion incoming, outgoing;
    QuaternionTangents(incoming, outgoing, q0, q1, q2);
    ExpectNear(incoming, q1, 1e-6f);
    ExpectNear(outgoing, q1, 1e-6f);

    // The segment controls: around A (with B and the key before), and around
    // the key after B (with B and A).
    CQuaternion outA, outB, expectA, expectB;
    QuaternionSquadControls(outA, outB, kA, kB, kC, kD);
    QuaternionSquadControl(expectA, kA, kB, kC);
    QuaternionSquadControl(expectB, kD, kB, kA);
    EXPECT_TRUE(outA.IsEqual(expectA));
    EXPECT_TRUE(outB.IsEqual(expectB));
}

TEST(MathQuaternion, SlerpScaledAndNlerp)
{
    CQuaternion out;
    ExpectNear(QuaternionSlerpScaled(out, kA, kB, 0.0f, 1.0f), kA, 1e-6f);
    ExpectSameRotation(QuaternionSlerpScaled(out, kA, kB, 1.0f, 1.0f), kB, 1e-5f);
    ExpectNear(QuaternionNlerp(out, kA, kA, 0.4f), kA, 1e-6f);
}

TEST(MathQuaternion, ClassicInterpolations)
{
    const float a[4] = {kA.x, kA.y, kA.z, kA.w};
    const float b[4] = {kB.x, kB.y, kB.z, kB.w};
    const float minusA[4] = {-kA.x, -kA.y, -kA.z, -kA.w};
    CQuaternion out;
    ExpectNear(out.Slerp(a, b, 0.0f), kA, 1e-6f);
    ExpectNear(out.Slerp(a, b, 1.0f), kB, 1e-6f);
    // Nearly equal: linear weights.
    ExpectNear(out.Slerp(a, a, 0.5f), kA, 1e-6f);
    // Opposite: a half turn through a perpendicular quaternion, ending on -q1.
    ExpectNear(out.Slerp(a, minusA, 0.0f), kA, 1e-6f);
    ExpectNear(out.Slerp(a, minusA, 1.0f), -kA, 1e-6f);
    EXPECT_NEAR(out.Slerp(a, minusA, 0.5f).Dot(kA), 0.0f, 1e-6f);

    for (int spins : {0, 2})
        for (const CQuaternion& q2 : {kB, CQuaternion(10.0, 20.0, 31.0), -kA})
        {
            SCOPED_TRACE(testing::Message() << "spins " << spins);
            // Each end is reached, also on the nearly-equal linear path.
            ExpectSameRotation(QuaternionSlerpSpinClassic(out, kA, q2, 0.0f, spins), kA, 1e-6f);
            ExpectSameRotation(QuaternionSlerpSpinClassic(out, kA, q2, 1.0f, spins), q2, 1e-6f);
            ExpectSameRotation(QuaternionSlerpSpinClassicShortest(out, kA, q2, 1.0f, spins), q2,
                               1e-6f);
            for (float t : {0.25f, 0.5f, 0.75f})
            {
                EXPECT_TRUE(IsFinite(QuaternionSlerpSpinClassic(out, kA, q2, t, spins)));
                EXPECT_NEAR(out.NormSquared(), 1.0f, 1e-5f);
            }
        }
    // The identity and its opposite: the half turn stays a unit quaternion.
    for (float t : {0.25f, 0.5f, 0.75f})
    {
        QuaternionSlerpSpinClassic(out, CQuaternion(), CQuaternion(0, 0, 0, -1), t, 0);
        EXPECT_NEAR(out.NormSquared(), 1.0f, 1e-5f) << t;
    }
}

} // namespace
