#include "gl/StlMatrix.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using Matrix = stl_matrix::math::matrix<double>;

Matrix Make(uint32_t rows, uint32_t columns, std::initializer_list<double> rowByRow)
{
    Matrix m(rows, columns);
    auto it = rowByRow.begin();
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            m(r, c) = *it++;
    return m;
}

void ExpectNear(const Matrix& actual, const Matrix& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.RowNo(), expected.RowNo());
    ASSERT_EQ(actual.ColNo(), expected.ColNo());
    for (uint32_t r = 0; r < actual.RowNo(); ++r)
        for (uint32_t c = 0; c < actual.ColNo(); ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "(" << r << ", " << c << ")";
}

TEST(StlMatrixTest, SizesAndUnit)
{
    Matrix m = Make(2, 3, {1, 2, 3, 4, 5, 6});
    m.SetSize(3, 2);
    ExpectNear(m, Make(3, 2, {1, 2, 4, 5, 0, 0}));

    Matrix wide = Make(2, 3, {1, 2, 3, 4, 5, 6});
    wide.Unit(); // shrinks to the smaller size
    ExpectNear(wide, Make(2, 2, {1, 0, 0, 1}));
    EXPECT_TRUE(wide.IsUnit());

    Matrix copy(wide);
    copy(0, 1) = 7;
    EXPECT_EQ(wide(0, 1), 0.0); // deep copy
    Matrix& same = copy;
    copy = same;                // self-assignment keeps the elements
    EXPECT_EQ(copy(0, 1), 7.0);

    copy.Null(1, 4);
    EXPECT_EQ(copy.RowNo(), 1u);
    EXPECT_EQ(copy.ColNo(), 4u);
    EXPECT_TRUE(copy.IsNull());
}

// Up to 16 elements live in the matrix itself, more on the heap: a resize
// across that size keeps the elements inside both sizes, and copies of
// either kind stay deep.
TEST(StlMatrixTest, ElementsSurviveResizesAcrossTheInlineSize)
{
    Matrix m = Make(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    m.SetSize(5, 6); // 30 elements: onto the heap
    EXPECT_EQ(m(3, 3), 16.0);
    EXPECT_EQ(m(0, 1), 2.0);
    EXPECT_EQ(m(4, 5), 0.0);
    m(4, 5) = 99;
    Matrix big(m);
    big(0, 0) = -1;
    EXPECT_EQ(m(0, 0), 1.0) << "a heap copy is deep";
    m.SetSize(2, 3); // back inside
    ExpectNear(m, Make(2, 3, {1, 2, 3, 5, 6, 7}));
    Matrix small(m);
    small = big; // inline to heap
    EXPECT_EQ(small(4, 5), 99.0);
    EXPECT_EQ(small(0, 0), -1.0);
    big = m; // heap to inline
    ExpectNear(big, Make(2, 3, {1, 2, 3, 5, 6, 7}));
}

TEST(StlMatrixTest, Arithmetic)
{
    const Matrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const Matrix b = Make(3, 2, {7, 8, 9, 10, 11, 12});
    ExpectNear(a * b, Make(2, 2, {58, 64, 139, 154}));
    Matrix p(a);
    p *= b;
    ExpectNear(p, Make(2, 2, {58, 64, 139, 154}));

    ExpectNear(a + a, a * 2.0);
    ExpectNear(a - a, Matrix(2, 3));
    ExpectNear(-a, a * -1.0);
    Matrix q(a);
    q /= 2.0;
    ExpectNear(q, Make(2, 3, {0.5, 1, 1.5, 2, 2.5, 3}));
    EXPECT_DOUBLE_EQ(Make(1, 2, {3, 4}).Norm(), 5.0);

    const Matrix m = Make(2, 2, {1, 1, 0, 1});
    for (uint32_t power : {0u, 1u}) {
        Matrix same(m);
        same ^= power;
        ExpectNear(same, m);
    }
    Matrix cube(m);
    cube ^= 3;
    ExpectNear(cube, Make(2, 2, {1, 3, 0, 1}));
}

TEST(StlMatrixTest, DeterminantSolveAndInverse)
{
    // Needs a row exchange at the first column.
    EXPECT_DOUBLE_EQ(Make(2, 2, {0, 1, 1, 0}).Det(), -1.0);
    const Matrix a = Make(3, 3, {2, 1, 1, 1, 3, 2, 1, 0, 0});
    EXPECT_NEAR(a.Det(), -1.0, 1e-12);
    EXPECT_FALSE(a.IsSingular());
    EXPECT_TRUE(Make(2, 2, {1, 2, 2, 4}).IsSingular());
    EXPECT_FALSE(Make(2, 3, {0, 0, 0, 0, 0, 0}).IsSingular()); // not square

    // x = (1, 2, 3): a * x = (7, 13, 1).
    ExpectNear(a.Solve(Make(3, 1, {7, 13, 1})), Make(3, 1, {1, 2, 3}));

    Matrix identity(3, 3);
    identity.Unit();
    ExpectNear(a * !a, identity);
    ExpectNear(a * a.Adj(), identity * a.Det());
    EXPECT_NEAR(a.Cofact(0, 0), 0.0, 1e-12);  // det [[3, 2], [0, 0]]
    EXPECT_NEAR(a.Cofact(0, 1), 2.0, 1e-12);  // -det [[1, 2], [1, 0]]
    EXPECT_NEAR(identity.Cond(), 3.0, 1e-12); // sqrt(3) * sqrt(3)
}

TEST(StlMatrixTest, ShapePredicates)
{
    struct Case
    {
        const char* what;
        Matrix m;
        bool diagonal, scalar, unit, null, symmetric, skew, upper, lower;
    };
    const Case cases[] = {
        {"identity", Make(2, 2, {1, 0, 0, 1}), true, true, true, false, true, false, true, true},
        {"scalar 3", Make(2, 2, {3, 0, 0, 3}), true, true, false, false, true, false, true, true},
        {"diagonal", Make(2, 2, {1, 0, 0, 2}), true, false, false, false, true, false, true, true},
        {"zero", Make(2, 2, {0, 0, 0, 0}), true, true, false, true, true, true, true, true},
        {"skew", Make(2, 2, {0, 2, -2, 0}), false, false, false, false, false, true, false, false},
        {"upper", Make(2, 2, {1, 2, 0, 3}), false, false, false, false, false, false, true, false},
        {"lower", Make(2, 2, {1, 0, 2, 3}), false, false, false, false, false, false, false, true},
        {"not square", Make(1, 2, {0, 0}), false, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.m.IsDiagonal(), c.diagonal);
        EXPECT_EQ(c.m.IsScalar(), c.scalar);
        EXPECT_EQ(c.m.IsUnit(), c.unit);
        EXPECT_EQ(c.m.IsNull(), c.null);
        EXPECT_EQ(c.m.IsSymmetric(), c.symmetric);
        EXPECT_EQ(c.m.IsSkewSymmetric(), c.skew);
        EXPECT_EQ(c.m.IsUpperTriangular(), c.upper);
        EXPECT_EQ(c.m.IsLowerTriangular(), c.lower);
    }
}

// Size and index errors are programming errors that end the process with
// exit code 1 after writing the message to standard output.
TEST(StlMatrixDeathTest, ErrorsEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Matrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EXIT((void)a(2, 0), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT((void)(a * a), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT({ Matrix m(a); m += Make(1, 1, {0}); }, ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT((void)a.Det(), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT((void)!Make(2, 2, {1, 2, 2, 4}), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT((void)Make(2, 2, {1, 2, 2, 4}).Solve(Make(2, 1, {1, 1})), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT((void)Make(2, 2, {1, 0, 0, 1}).Cofact(2, 0), ::testing::ExitedWithCode(1), "");
}

} // namespace
