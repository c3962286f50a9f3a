// Integer points: 32-bit arithmetic truncated to 16 bits, division toward zero.

#include "core/types/Point2D.h"
#include "core/types/Point3D.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const CPoint2D& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

void PrintTo(const CPoint3D& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

namespace {

enum class Op { Add, Sub, Mul };

struct BinaryCase
{
    CPoint2D a;
    Op op;
    CPoint2D b;    // the other point for Add and Sub
    int16_t s;     // the factor for Mul
    CPoint2D expected;
};

TEST(Point2D, BinaryAndCompoundFormsWrapTo16Bits)
{
    const BinaryCase cases[] = {
        {{32767, 0}, Op::Add, {1, 0}, 0, {-32768, 0}},
        {{-32768, 5}, Op::Sub, {1, 6}, 0, {32767, -1}},
        {{300, 2}, Op::Mul, {}, 300, {24464, 600}},
        {{-32768, 3}, Op::Mul, {}, -1, {-32768, -3}},
        {{100, -100}, Op::Add, {-50, 50}, 0, {50, -50}},
    };
    for (const BinaryCase& c : cases) {
        CPoint2D binary;
        CPoint2D compound = c.a;
        switch (c.op) {
        case Op::Add:
            binary = c.a + c.b;
            compound += c.b;
            break;
        case Op::Sub:
            binary = c.a - c.b;
            compound -= c.b;
            break;
        case Op::Mul:
            binary = c.a * c.s;
            compound *= c.s;
            break;
        }
        EXPECT_EQ(binary, c.expected);
        EXPECT_EQ(compound, c.expected);
    }
}

TEST(Point2D, DivisionTruncatesTowardZero)
{
    struct Case
    {
        CPoint2D a;
        int16_t s;
        CPoint2D expected;
    };
    const Case cases[] = {
        {{-7, 7}, 2, {-3, 3}},
        {{7, -7}, -2, {-3, 3}},
        {{-32768, 10}, -1, {-32768, -10}},   // 32768 wraps back
        {{5, -9}, 0, {5, -9}},               // a zero divisor leaves the point alone
    };
    for (const Case& c : cases) {
        CPoint2D p = c.a;
        p /= c.s;
        EXPECT_EQ(p, c.expected) << "divisor " << c.s;
    }
}

TEST(Point2D, NegationKeepsMostNegativeValue)
{
    EXPECT_EQ(-CPoint2D(-32768, 32767), CPoint2D(-32768, -32767));
    EXPECT_EQ(CPoint2D(), CPoint2D(0, 0));
}

TEST(Point3D, EveryComponentWraps)
{
    EXPECT_EQ(CPoint3D(1, 2, 32767) + CPoint3D(0, 0, 1), CPoint3D(1, 2, -32768));
    EXPECT_EQ(CPoint3D(1, 2, -32768) - CPoint3D(0, 0, 1), CPoint3D(1, 2, 32767));
    EXPECT_EQ(CPoint3D(1, 300, 2) * 300, CPoint3D(300, 24464, 600));
    EXPECT_EQ(-CPoint3D(1, -32768, 0), CPoint3D(-1, -32768, 0));

    CPoint3D p(-7, 8, -9);
    p /= 2;
    EXPECT_EQ(p, CPoint3D(-3, 4, -4));
    p /= 0;
    EXPECT_EQ(p, CPoint3D(-3, 4, -4));
    p *= -2;
    EXPECT_EQ(p, CPoint3D(6, -8, 8));
    EXPECT_EQ(CPoint3D(), CPoint3D(0, 0, 0));
}

} // namespace
