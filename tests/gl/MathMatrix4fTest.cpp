#include "gl/math/Matrix4f.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <type_traits>

namespace
{

static_assert(sizeof(CMatrix4f) == 16 * sizeof(float), "the matrix is its 16 floats");
static_assert(std::is_trivially_copyable_v<CMatrix4f>);

// Reference product in double precision, element (r, c) = sum a(r, k) b(k, c).
CMatrix4f ReferenceProduct(const CMatrix4f& a, const CMatrix4f& b)
{
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.At(i, k)) * b.At(k, c);
            r[4 * c + i] = static_cast<float>(sum);
        }
    return CMatrix4f(r);
}

void ExpectNear(const CMatrix4f& actual, const CMatrix4f& expected, float tolerance)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "element " << k;
}

void ExpectExact(const CMatrix4f& actual, const CMatrix4f& expected)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(actual[k], expected[k]) << "element " << k;
}

// An affine matrix: rotation, non-uniform scale and translation.
CMatrix4f AffineSample()
{
    CMatrix4f m;
    m.Translate(3.0, -2.0, 7.5).Rotate(37.0, 0.3, 1.0, -0.4).ScaleAxes(1.5, 0.5, 2.0);
    return m;
}

CMatrix4f ProjectiveSample()
{
    CMatrix4f m;
    m.SetPerspective(45.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    return m;
}

// A matrix that is neither affine nor a plain projection.
CMatrix4f GeneralSample()
{
    return CMatrix4f(2, 1, 0, 0.5f, -1, 3, 1, 0, 0.25f, 0, 1, 1, 4, -2, 1, 2);
}

const CMatrix4f kIdentity;

TEST(MathMatrix4f, ProductsAgreeWithTheFullProductAndAffineProductsHaveAnExactLastRow)
{
    struct Case
    {
        const char* name;
        CMatrix4f a, b;
    };
    const Case cases[] = {
        {"affine x affine", AffineSample(), CMatrix4f().SetRotationZ(-20.0).Translate(1, 2, 3)},
        {"affine x projective", AffineSample(), ProjectiveSample()},
        {"projective x affine", ProjectiveSample(), AffineSample()},
        {"general x general", GeneralSample(), ProjectiveSample()},
        {"affine x general", AffineSample(), GeneralSample()},
        {"general x affine", GeneralSample(), AffineSample()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMatrix4f product;
        c.a.Multiply(product, c.b);
        ExpectNear(product, ReferenceProduct(c.a, c.b), 1e-4f);
        if (c.a.IsAffine() && c.b.IsAffine())
        {
            EXPECT_EQ(product[3], 0.0f);
            EXPECT_EQ(product[7], 0.0f);
            EXPECT_EQ(product[11], 0.0f);
            EXPECT_EQ(product[15], 1.0f);
        }
        // The output may be either operand.
        CMatrix4f left = c.a, right = c.b;
        left.Multiply(left, c.b);
        c.a.Multiply(right, right);
        ExpectExact(left, product);
        ExpectExact(right, product);
        ExpectExact(c.a * c.b, product);
    }
}

TEST(MathMatrix4f, TransformPassesWThroughForAffineMatrices)
{
    const CMatrix4f affine = AffineSample();
    for (float w : {1.0f, 0.0f, 2.5f, -3.0f})
    {
        float out[4];
        affine.Transform(out, 1.0f, -2.0f, 0.5f, w);
        EXPECT_EQ(out[3], w);
        for (int i = 0; i < 3; ++i)
        {
            const float expected = affine.At(i, 0) * 1.0f + affine.At(i, 1) * -2.0f
                                   + affine.At(i, 2) * 0.5f + affine.At(i, 3) * w;
            EXPECT_NEAR(out[i], expected, 1e-5f);
        }
    }
    // A projection computes w' from its last row: a point in front of the
    // eye gets w' = -z.
    float out[4];
    ProjectiveSample().Transform(out, 0.0f, 0.0f, -10.0f, 1.0f);
    EXPECT_FLOAT_EQ(out[3], 10.0f);
}

TEST(MathMatrix4f, InvertGivesTheInverseAndIdentityForSingularMatrices)
{
    struct Case
    {
        const char* name;
        CMatrix4f m;
        bool singular;
    };
    const Case cases[] = {
        {"all zero", CMatrix4f().SetZero(), true},
        {"two equal rows", CMatrix4f(1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 1, 0, 4, 4, 0, 1), true},
        {"zero scale", CMatrix4f().SetUniformScale(0.0f), true},
        {"affine", AffineSample(), false},
        {"rotation (determinant exactly 1)", CMatrix4f().SetRotationY(30.0), false},
        {"projective", ProjectiveSample(), false},
        {"general", GeneralSample(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMatrix4f inverse = c.m;
        inverse.Invert();
        if (c.singular)
        {
            ExpectExact(inverse, kIdentity);
            CMatrix4f inverseTranspose;
            ExpectExact(c.m.GetInverseTranspose(inverseTranspose), kIdentity);
            continue;
        }
        ExpectNear(c.m * inverse, kIdentity, 1e-4f);
        ExpectNear(inverse * c.m, kIdentity, 1e-4f);
        // The inverse transpose is the transpose of the inverse.
        CMatrix4f inverseTranspose = c.m, transposed;
        inverseTranspose.InvertTranspose();
        ExpectExact(inverseTranspose, inverse.Transposed(transposed));
    }
}

TEST(MathMatrix4f, InverseTransposeOfADiagonalMatrixIsItsInverse)
{
    const CMatrix4f diagonal(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 8);
    CMatrix4f inverseTranspose, inverse;
    diagonal.GetInverseTranspose(inverseTranspose);
    diagonal.GetInverse(inverse);
    ExpectNear(inverseTranspose, inverse, 0.0f);
    ExpectNear(inverse, CMatrix4f(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0.125f),
               1e-7f);
}

TEST(MathMatrix4f, RigidInversesUndoRotationPlusTranslation)
{
    CMatrix4f rigid;
    rigid.Translate(4.0, -1.0, 2.0).Rotate(63.0, 1.0, 2.0, 3.0);
    CMatrix4f inverse, inverseTransposed, transposed;
    rigid.GetRigidInverse(inverse);
    ExpectNear(rigid * inverse, kIdentity, 1e-5f);
    EXPECT_TRUE(inverse.IsAffine());
    rigid.GetRigidInverseTransposed(inverseTransposed);
    ExpectNear(inverseTransposed, inverse.Transposed(transposed), 1e-6f);
    CMatrix4f inPlace = rigid;
    ExpectExact(inPlace.RigidInvert(), inverse);
}

TEST(MathMatrix4f, DivideByExactlyZeroOrOneCopies)
{
    const CMatrix4f m = GeneralSample();
    for (float s : {0.0f, 1.0f})
    {
        CMatrix4f out;
        ExpectExact(m.Divide(out, s), m);
    }
    CMatrix4f halved = m;
    halved /= 2.0f;
    ExpectExact(halved, m * 0.5f);
}

TEST(MathMatrix4f, OutOfRangeIndicesAreIgnoredOrReadAsZero)
{
    CMatrix4f m = GeneralSample();
    const CMatrix4f before = m;
    float out[4] = {9, 9, 9, 9};
    for (int bad : {4, -1})
    {
        m.GetRow(out, bad);
        EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 0.0f);
        m.GetColumn(out, bad);
        EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 0.0f);
    }
    for (int bad : {16, -1})
    {
        EXPECT_EQ(m.SetElement(bad, 42.0f), bad);
        EXPECT_EQ(m.GetElement(bad), 0.0f);
    }
    ExpectExact(m, before);
    m.GetRow(out, 1);
    EXPECT_EQ(out[0], m[1]);
    EXPECT_EQ(out[3], m[13]);
}

TEST(MathMatrix4f, ProjectionBuilders)
{
    CMatrix4f m;
    m.SetFrustum(-1.0f, 1.0f, -0.5f, 0.5f, 2.0f, -1.0f);
    EXPECT_EQ(m[10], -0.999f);
    EXPECT_EQ(m[14], 2.0f * -1.998f);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[15], 0.0f);

    m.SetFrustum(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(m[10], -11.0f / 9.0f);
    EXPECT_FLOAT_EQ(m[14], -20.0f / 9.0f);

    m.SetOrtho(0.0f, 720.0f, 0.0f, 576.0f, -1.0f, 1.0f);
    float out[4];
    m.Transform(out, 720.0f, 576.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);

    // The perspective's frustum has top = near * tan(fovy / 2).
    m.SetPerspective(90.0f, 2.0f, 1.0f, 10.0f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(m[0], 0.5f, 1e-6f);

    // Equal bounds make an empty volume: all zero, never a division by zero.
    const CMatrix4f zero = CMatrix4f().SetZero();
    ExpectExact(m.SetFrustum(-1, 1, -1, 1, 5, 5), zero);
    ExpectExact(m.SetFrustum(1, 1, -1, 1, 1, 5), zero);
    ExpectExact(m.SetOrtho(-1, 1, 2, 2, -1, 1), zero);
    ExpectExact(m.SetOrtho(-1, 1, -1, 1, 3, 3), zero);
}

TEST(MathMatrix4f, RotationBuildersAgree)
{
    const float xAxis[3] = {1, 0, 0}, yAxis[3] = {0, 2, 0}, zAxis[3] = {0, 0, 0.5f};
    CMatrix4f about, single;
    ExpectNear(about.SetRotation(33.0, xAxis), single.SetRotationX(33.0), 1e-6f);
    ExpectNear(about.SetRotation(-71.0, yAxis), single.SetRotationY(-71.0), 1e-6f);
    ExpectNear(about.SetRotation(128.0, zAxis), single.SetRotationZ(128.0), 1e-6f);

    // Z by 90 degrees turns x into y.
    float out[4];
    single.SetRotationZ(90.0).Transform(out, 1, 0, 0, 1);
    EXPECT_NEAR(out[0], 0.0f, 1e-7f);
    EXPECT_NEAR(out[1], 1.0f, 1e-7f);

    // Euler: Rz(c) x Ry(b) x Rx(a), X applied first.
    CMatrix4f euler, rx, ry, rz;
    euler.SetEulerRotationMatrix(10.0, 20.0, 30.0);
    ExpectNear(euler, rz.SetRotationZ(30.0) * ry.SetRotationY(20.0) * rx.SetRotationX(10.0), 1e-6f);
    // RotateEuler multiplies X, then Y, then Z on the right.
    CMatrix4f modified = AffineSample();
    modified.RotateEuler(10.0, 20.0, 30.0);
    ExpectNear(modified, AffineSample() * rx * ry * rz, 1e-5f);

    // SetEulerRotation leaves the translation and last row alone.
    CMatrix4f translated = GeneralSample();
    translated.SetEulerRotation(10.0, 20.0, 30.0);
    for (int k : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(translated[k], GeneralSample()[k]);

    // A zero axis names no rotation.
    const float zero[3] = {0, 0, 0};
    ExpectExact(about.SetRotation(45.0, zero), kIdentity);
    CMatrix4f unchanged = AffineSample();
    ExpectExact(unchanged.Rotate(45.0, 0, 0, 0), AffineSample());
}

TEST(MathMatrix4f, ModifiersMultiplyOnTheRight)
{
    for (const CMatrix4f& m : {AffineSample(), ProjectiveSample(), GeneralSample()})
    {
        const float v[3] = {1.5f, -2.0f, 0.25f};
        CMatrix4f translation, translated = m;
        translation.SetTranslationMatrix(v);
        ExpectNear(translated.Translate(1.5, -2.0, 0.25), m * translation, 1e-5f);

        CMatrix4f scale, scaled = m;
        scale.SetScale(v);
        ExpectNear(scaled.ScaleAxes(1.5, -2.0, 0.25), m * scale, 1e-6f);
    }
}

TEST(MathMatrix4f, VectorHelpers)
{
    const CMatrix4f m = AffineSample();
    const float v[3] = {1.0f, 2.0f, 3.0f};
    float rotated[3], back[3], moved[3];
    m.RotateVector(rotated, v);
    float full[4];
    m.Transform(full, 1, 2, 3, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(rotated[i], full[i]);
    // For a pure rotation the inverse rotation undoes it.
    CMatrix4f r;
    r.SetRotation(50.0, v);
    r.InverseRotateVector(back, r.RotateVector(rotated, v));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], v[i], 1e-5f);
    m.SubtractTranslation(back, m.AddTranslation(moved, v));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(moved[i], v[i] + m[12 + i]);
        EXPECT_NEAR(back[i], v[i], 1e-5f);
    }
}

TEST(MathMatrix4f, DecomposeSplitsTranslationScaleAndRotation)
{
    CMatrix4f m;
    m.SetScale(std::array<float, 3>{2.0f, 3.0f, 4.0f}.data());
    const float t[3] = {5, 6, 7};
    m.SetTranslation(t);
    float translation[3], scale[3];
    CMatrix4f rotation;
    m.Decompose(translation, scale, rotation);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(translation[i], t[i]);
        EXPECT_FLOAT_EQ(scale[i], 2.0f + i);
    }
    ExpectNear(rotation, kIdentity, 1e-7f);

    // A zero first row of the 3x3 part leaves the rotation identity.
    CMatrix4f flat = AffineSample();
    flat[0] = flat[4] = flat[8] = 0.0f;
    rotation.SetZero();
    flat.Decompose(translation, scale, rotation);
    EXPECT_EQ(scale[0], 0.0f);
    ExpectExact(rotation, kIdentity);
}

TEST(MathMatrix4f, EulerAnglesOfSingleAxisRotations)
{
    struct Case
    {
        double a, b, c;
    };
    const Case cases[] = {{30, 0, 0}, {0, -40, 0}, {0, 0, 75}, {-120, 0, 0}, {0, 0, 170}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.c);
        CMatrix4f m;
        m.SetEulerRotationMatrix(c.a, c.b, c.c);
        float x, y, z;
        m.GetEulerAngles(x, y, z);
        EXPECT_NEAR(x, c.a, 1e-3);
        EXPECT_NEAR(y, c.b, 1e-3);
        EXPECT_NEAR(z, c.c, 1e-3);
    }
    // Combined angles come back as different angles (the getter's convention
    // is not the builder's).
    CMatrix4f m;
    m.SetEulerRotationMatrix(30.0, 40.0, 50.0);
    float x, y, z;
    m.GetEulerAngles(x, y, z);
    EXPECT_FALSE(std::fabs(x - 30.0f) < 1e-3f && std::fabs(y - 40.0f) < 1e-3f
                 && std::fabs(z - 50.0f) < 1e-3f);
}

} // namespace
