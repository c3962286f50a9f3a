#include "gl/GLMatrix.h"
#include "gl/TGLVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Degrees to radians as the rendering layer converts them.
constexpr double kRad = 3.1415926535897 / 180.0;

// A 4x4 written row by row, as the formulas are printed.
struct Rows
{
    double m[4][4];
};

void Load(GLMatrix& matrix, const Rows& rows)
{
    double columns[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columns[c * 4 + r] = rows.m[r][c];
    matrix.LoadMatrix(columns);
}

Rows Product(const Rows& a, const Rows& b)
{
    Rows p{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                p.m[r][c] += a.m[r][k] * b.m[k][c];
    return p;
}

void ExpectMatrix(const GLMatrix& actual, const Rows& expected, double tolerance = 1e-12)
{
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected.m[r][c], tolerance) << "(" << r << ", " << c << ")";
}

const Rows kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
// A general matrix with a projective last row, so that every row counts.
const Rows kGeneral = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {0.5, -1, 2, 1}}};

// The OpenGL definitions, written out by hand.
Rows ScaleMatrix(double x, double y, double z)
{
    return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}
Rows TranslateMatrix(double x, double y, double z)
{
    return {{{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}}};
}
// glRotate's matrix for a unit axis.
Rows RotateMatrix(double degrees, double x, double y, double z)
{
    const double c = std::cos(degrees * kRad);
    const double s = std::sin(degrees * kRad);
    return {{{x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s, 0},
             {y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s, 0},
             {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c, 0},
             {0, 0, 0, 1}}};
}

TEST(GLMatrixTest, StartsAsValidIdentityAndRoundTripsArrays)
{
    GLMatrix m;
    ExpectMatrix(m, kIdentity, 0.0);
    EXPECT_TRUE(m.Valid());

    double in[16];
    for (int k = 0; k < 16; ++k)
        in[k] = k + 1;
    m.LoadMatrix(in);
    EXPECT_EQ(m(0, 3), 13.0); // array index 12 is element (0, 3)
    EXPECT_EQ(m(3, 0), 4.0);
    double out[16] = {};
    m.GetMatrix(out);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(out[k], in[k]);
    float outFloat[16] = {};
    m.GetMatrix(outFloat);
    EXPECT_EQ(outFloat[12], 13.0f);

    m.Valid(false);
    GLMatrix copy(m);
    EXPECT_TRUE(copy.Valid()); // copying makes a valid matrix
    GLMatrix assigned;
    assigned = m;
    EXPECT_FALSE(assigned.Valid()); // assignment copies the flag
    m.LoadIdentity();
    ExpectMatrix(m, kIdentity, 0.0);
}

TEST(GLMatrixTest, MultMatrixMultipliesOnTheRight)
{
    GLMatrix m;
    Load(m, kGeneral);
    const Rows a = {{{0, 1, 0, 2}, {1, 0, 0, -1}, {0, 0, 2, 0}, {0, 0, 0, 1}}};
    double columns[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columns[c * 4 + r] = a.m[r][c];
    m.MultMatrix(columns);
    ExpectMatrix(m, Product(kGeneral, a));
}

TEST(GLMatrixTest, ScaleIsTheFullOpenGLScale)
{
    struct Case
    {
        const char* what;
        double x, y, z;
    };
    const Case cases[] = {
        {"non-uniform", 2, 3, 4},
        {"mirror in x", -1, 1, 1},
        {"mirror in all", -1, -1, -1},
        {"zero factor collapses its column", 1, 0, 1},
        {"all zero", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLMatrix m;
        Load(m, kGeneral);
        m.Scale(c.x, c.y, c.z);
        ExpectMatrix(m, Product(kGeneral, ScaleMatrix(c.x, c.y, c.z)));
    }
}

TEST(GLMatrixTest, MirroredProjectionKeepsItsLastRowInStep)
{
    // A projection scaled by -1 in x (a mirrored output): the last row must
    // flip too, as the driver's matrix does.
    GLMatrix m;
    m.Frustum(-1, 1, -1, 1, 1, 3);
    m.Scale(-1, 1, 1);
    const Rows expected = {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}}};
    ExpectMatrix(m, expected);
    // Element (3, 2) is -1 before and after: only column 0 changed sign.
    GLMatrix mirroredW;
    Load(mirroredW, kGeneral);
    mirroredW.Scale(-1, 1, 1);
    EXPECT_EQ(mirroredW(3, 0), -0.5);
}

TEST(GLMatrixTest, Translate)
{
    GLMatrix m;
    Load(m, kGeneral);
    m.Translate(1.5, -2, 0.25);
    ExpectMatrix(m, Product(kGeneral, TranslateMatrix(1.5, -2, 0.25)));

    GLMatrix t;
    t.Translate(1, 2, 3);
    float x = 0, y = 0, z = 0;
    t.Origin(&x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    t.Origin(nullptr, &y, nullptr); // null pointers are skipped
}

TEST(GLMatrixTest, TransformMapsAPointWithoutDividing)
{
    GLMatrix t;
    t.Translate(1, 2, 3);
    float x = 1, y = 0, z = 0;
    t.Transform(&x, &y, &z);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);

    // Missing coordinates read as 0 and are not written.
    GLMatrix g;
    Load(g, kGeneral);
    float onlyY = 2;
    g.Transform(nullptr, &onlyY, nullptr);
    EXPECT_EQ(onlyY, 6 * 2 + 8.0f); // row 1: 5*0 + 6*2 + 7*0 + 8, no division by w
    // Transforming leaves the matrix as it was.
    ExpectMatrix(g, kGeneral, 0.0);
}

TEST(GLMatrixTest, RotateMatchesTheOpenGLRotation)
{
    struct Case
    {
        const char* what;
        double angle, x, y, z; // axis as given
        double ux, uy, uz;     // the unit axis
    };
    const double k = 1.0 / std::sqrt(3.0);
    const Case cases[] = {
        {"x axis", 30, 1, 0, 0, 1, 0, 0},
        {"y axis", 30, 0, 1, 0, 0, 1, 0},
        {"z axis", 30, 0, 0, 1, 0, 0, 1},
        {"negative z (general path)", 30, 0, 0, -1, 0, 0, -1},
        {"long z axis is normalised", -45, 0, 0, 5, 0, 0, 1},
        {"diagonal", 77, 1, 1, 1, k, k, k},
        {"negative angle about y", -120, 0, 1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLMatrix m;
        Load(m, kGeneral);
        m.Rotate(c.angle, c.x, c.y, c.z);
        ExpectMatrix(m, Product(kGeneral, RotateMatrix(c.angle, c.ux, c.uy, c.uz)), 1e-12);
    }

    // A quarter turn about z takes x to y.
    GLMatrix quarter;
    quarter.Rotate(90, 0, 0, 1);
    EXPECT_NEAR(quarter(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(quarter(1, 0), 1.0, 1e-12);
    // A third of a turn about (1, 1, 1) cycles the axes.
    GLMatrix third;
    third.Rotate(120, 1, 1, 1);
    EXPECT_NEAR(third(1, 0), 1.0, 1e-9);
    EXPECT_NEAR(third(2, 1), 1.0, 1e-9);
    EXPECT_NEAR(third(0, 2), 1.0, 1e-9);
}

TEST(GLMatrixTest, RotateAboutNoAxisChangesNothing)
{
    GLMatrix m;
    Load(m, kGeneral);
    m.Rotate(30, 0, 0, 0);
    ExpectMatrix(m, kGeneral, 0.0);
}

TEST(GLMatrixTest, Projections)
{
    GLMatrix frustum;
    frustum.Frustum(-1, 1, -1, 1, 1, 3);
    ExpectMatrix(frustum, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}}});

    GLMatrix offCentre;
    offCentre.Frustum(0, 2, 1, 2, 1, 10);
    ExpectMatrix(offCentre, {{{1, 0, 1, 0}, {0, 2, 3, 0}, {0, 0, -11.0 / 9, -20.0 / 9}, {0, 0, -1, 0}}});

    GLMatrix ortho;
    ortho.Ortho(0, 640, 0, 480, -1, 1);
    ExpectMatrix(ortho, {{{2.0 / 640, 0, 0, -1}, {0, 2.0 / 480, 0, -1}, {0, 0, -1, 0}, {0, 0, 0, 1}}});

    GLMatrix perspective;
    perspective.Perspective(90, 1, 1, 3);
    ExpectMatrix(perspective, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}}}, 1e-12);

    GLMatrix wide;
    wide.Perspective(60, 16.0 / 9, 0.5, 100);
    const double g = 1.0 / std::tan(30 * kRad);
    ExpectMatrix(wide, {{{g * 9 / 16, 0, 0, 0}, {0, g, 0, 0}, {0, 0, -100.5 / 99.5, -100.0 / 99.5}, {0, 0, -1, 0}}});
}

TEST(GLMatrixTest, DegenerateProjectionsAreRefused)
{
    struct Case
    {
        const char* what;
        void (*apply)(GLMatrix&);
    };
    const Case cases[] = {
        {"frustum zero width", [](GLMatrix& m) { m.Frustum(1, 1, -1, 1, 1, 3); }},
        {"frustum zero height", [](GLMatrix& m) { m.Frustum(-1, 1, 2, 2, 1, 3); }},
        {"frustum near 0", [](GLMatrix& m) { m.Frustum(-1, 1, -1, 1, 0, 3); }},
        {"frustum far negative", [](GLMatrix& m) { m.Frustum(-1, 1, -1, 1, 1, -3); }},
        {"frustum near = far", [](GLMatrix& m) { m.Frustum(-1, 1, -1, 1, 2, 2); }},
        {"ortho zero width", [](GLMatrix& m) { m.Ortho(5, 5, 0, 1, -1, 1); }},
        {"ortho zero depth", [](GLMatrix& m) { m.Ortho(0, 1, 0, 1, 1, 1); }},
        {"perspective zero field", [](GLMatrix& m) { m.Perspective(0, 1, 1, 3); }},
        {"perspective zero aspect", [](GLMatrix& m) { m.Perspective(45, 0, 1, 3); }},
        {"perspective near = far", [](GLMatrix& m) { m.Perspective(45, 1, 3, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLMatrix m;
        Load(m, kGeneral);
        c.apply(m);
        ExpectMatrix(m, kGeneral, 0.0);
    }
}

TEST(GLMatrixTest, LookAt)
{
    // From (0, 0, 5) towards the origin: no turn, a move of -5 in z.
    GLMatrix straight;
    straight.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    ExpectMatrix(straight, TranslateMatrix(0, 0, -5));

    // An up vector leaning towards the eye gives the same view: the side
    // vector is normalised, so the picture is not squeezed.
    GLMatrix leaning;
    leaning.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 1);
    ExpectMatrix(leaning, TranslateMatrix(0, 0, -5));

    // From (5, 0, 0) looking at the origin, up y: a quarter turn about y.
    GLMatrix side;
    side.LookAt(5, 0, 0, 0, 0, 0, 0, 1, 0);
    ExpectMatrix(side, Product(RotateMatrix(-90, 0, 1, 0), TranslateMatrix(-5, 0, 0)));
}

TEST(GLVectorTest, ComponentsNormalizeAndCross)
{
    const TGLVector<double> zero;
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(zero[i], 0.0);

    TGLVector<double> v(3, 0, 4, 0);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
    TGLVector<double> w(0, 0, 0, 2);
    w.Normalize(); // the fourth component counts too
    EXPECT_DOUBLE_EQ(w[3], 1.0);
    TGLVector<double> none;
    none.Normalize(); // length 0: unchanged
    EXPECT_EQ(none[0], 0.0);

    const TGLVector<double> x(1, 0, 0, 7), y(0, 1, 0, 7);
    const TGLVector<double> z = x.Cross(y);
    EXPECT_EQ(z[0], 0.0);
    EXPECT_EQ(z[1], 0.0);
    EXPECT_EQ(z[2], 1.0);
    EXPECT_EQ(z[3], 0.0);
    EXPECT_EQ(y.Cross(x)[2], -1.0);
}

TEST(GLVectorDeathTest, IndexOutOfRangeEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TGLVector<double> v;
    EXPECT_EXIT((void)v[4], ::testing::ExitedWithCode(1), "");
}

} // namespace
