// The geometry of the cut kinds at a progress, without GL: the Push offsets,
// the Wipe's clipped soft band and the part that remains, the Hinge's turn
// about its edge and the Page Turn's curled grid.

#include "effects/PageCurlGeometry.h"
#include "effects/cuts/CutGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orvia::cuts::HingeRotation;
using orvia::cuts::PushOffset;
using orvia::cuts::WipeFrame;

constexpr double kW = 4.0;
constexpr double kH = 2.0;
constexpr double kPi = 3.14159265358979323846;

TEST(CutGeometry, PushMovesByTheDirectionsOffset)
{
    struct Case
    {
        int32_t direction;
        double p;
        double x, y, z;
    };
    const Case cases[] = {
        {1, 0.5, -2.0, 0.0, 0.0}, {1, 1.0, -4.0, 0.0, 0.0}, {4, 1.0, 0.0, 0.0, -2.0}, {5, 1.0, 0.0, 0.0, 2.0},
        {7, 0.5, 2.0, 1.0, 0.0},  {2, 0.25, -1.0, -0.5, 0.0}, {6, 1.0, 0.0, -2.0, 0.0}, {10, 1.0, 0.0, 0.0, 0.0},
        {-1, 1.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " at " << c.p);
        const auto offset = PushOffset(c.direction, c.p, kW, kH);
        EXPECT_DOUBLE_EQ(offset.x, c.x);
        EXPECT_DOUBLE_EQ(offset.y, c.y);
        EXPECT_DOUBLE_EQ(offset.z, c.z);
    }
}

TEST(CutGeometry, WipeLeavesTheRightAmountInEachDirection)
{
    // Size 0: a hard edge; at 0.5 half the picture remains on the far side.
    const auto left = WipeFrame(0, 0, false, 0.5, kW, kH);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->band);
    ASSERT_TRUE(left->rest);
    EXPECT_DOUBLE_EQ(left->rest->from, 0.0);
    EXPECT_DOUBLE_EQ(left->rest->to, 2.0);

    const auto top = WipeFrame(1, 0, false, 0.25, kW, kH);
    ASSERT_TRUE(top && top->rest);
    EXPECT_FALSE(top->horizontal);
    EXPECT_DOUBLE_EQ(top->rest->from, -1.0);
    EXPECT_DOUBLE_EQ(top->rest->to, 0.5);

    // From Right, size 15: whole at 0, gone at 1.
    const auto start = WipeFrame(2, 15, false, 0.0, kW, kH);
    ASSERT_TRUE(start && start->rest);
    EXPECT_DOUBLE_EQ(start->rest->from, -2.0);
    EXPECT_DOUBLE_EQ(start->rest->to, 2.0);
    EXPECT_FALSE(start->band) << "the band lies beyond the picture's right edge";
    const auto end = WipeFrame(2, 15, false, 1.0, kW, kH);
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->rest);
    EXPECT_FALSE(end->band);

    // Bottom at its first frames: the band's transparent end lies below the
    // picture and is cut off with the ramp's value there.
    const auto bottom = WipeFrame(3, 50, false, 0.1, kW, kH);
    ASSERT_TRUE(bottom && bottom->band);
    // S = 1: the front is (S + H) p - H/2 = -0.7.
    EXPECT_DOUBLE_EQ(bottom->band->from, -1.0);
    EXPECT_NEAR(bottom->band->to, -0.7, 1e-12);
    EXPECT_NEAR(bottom->band->alphaFrom, 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(bottom->band->alphaTo, 1.0);

    EXPECT_FALSE(WipeFrame(4, 15, false, 0.5, kW, kH)) << "an unknown side draws nothing";
}

TEST(CutGeometry, AWipeFromTopPastTheBottomIsClippedWithTheRampsValue)
{
    // Size 20 of H = 2: S = 0.4. At p = 2.1 / 2.4 the front is 0.1 below
    // the bottom edge: the band runs from -1 to -0.7.
    const double p = 2.1 / 2.4;
    const auto layout = WipeFrame(1, 20, false, p, kW, kH);
    ASSERT_TRUE(layout && layout->band);
    EXPECT_FALSE(layout->rest);
    EXPECT_NEAR(layout->band->from, -1.0, 1e-12);
    EXPECT_NEAR(layout->band->to, -0.7, 1e-12);
    EXPECT_NEAR(layout->band->alphaFrom, 0.75, 1e-12) << "the ramp's value at the bottom edge, not 1";
    EXPECT_DOUBLE_EQ(layout->band->alphaTo, 0.0);
}

TEST(CutGeometry, AFadingWipeLowersTheBandAndTheRest)
{
    const auto layout = WipeFrame(2, 25, true, 0.5, kW, kH);
    ASSERT_TRUE(layout && layout->band && layout->rest);
    EXPECT_DOUBLE_EQ(layout->rest->alphaFrom, 0.5);
    EXPECT_DOUBLE_EQ(layout->band->alphaFrom, 0.5); // opaque end, less 0.5
    EXPECT_DOUBLE_EQ(layout->band->alphaTo, 0.0);   // not below 0
}

TEST(CutGeometry, HingeTurnsAboutTheNamedEdge)
{
    struct Case
    {
        int32_t direction;
        int32_t orientation;
        double p;
        double angle;
        bool aboutY;
        double pivotX, pivotY;
    };
    const Case cases[] = {
        {0, 1, 1.0, -90.0, true, -2.0, 0.0}, {0, 0, 1.0, 170.0, true, -2.0, 0.0},
        {1, 1, 0.5, 62.5, false, 0.0, 1.0},  {1, 0, 0.5, -29.0, false, 0.0, 1.0},
        {2, 1, 1.0, 130.0, true, 2.0, 0.0},  {3, 0, 1.0, -165.0, false, 0.0, -1.0},
        {3, 7, 1.0, 98.0, false, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << "/" << c.orientation << " at " << c.p);
        const auto turn = HingeRotation(c.direction, c.orientation, c.p, kW, kH);
        ASSERT_TRUE(turn);
        EXPECT_DOUBLE_EQ(turn->angle, c.angle);
        EXPECT_EQ(turn->aboutY, c.aboutY);
        EXPECT_DOUBLE_EQ(turn->pivotX, c.pivotX);
        EXPECT_DOUBLE_EQ(turn->pivotY, c.pivotY);
    }
    EXPECT_FALSE(HingeRotation(4, 1, 1.0, kW, kH)) << "an unknown edge leaves the picture flat";
}

TEST(CutGeometry, APageCurlsFromItsNamedCornerOrEdge)
{
    using orvia::effects::CurlPage;
    using orvia::effects::PageLift;
    const auto rest = orvia::effects::RestPage(kW, kH);
    const auto flat = CurlPage(PageLift::LowerRight, 0.0, kW, kH, 1.0);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(flat[j][i].z, 0.0);

    // Lower right at 0.5: the corner G(7, 7) has d = 0.5.
    const double diagonal = std::sqrt(kW * kW + kH * kH);
    const double r = diagonal / (4.0 * kPi);
    const auto half = CurlPage(PageLift::LowerRight, 0.5, kW, kH, 1.0);
    EXPECT_NEAR(half[7][7].x, rest[7][7].x - 0.75 * kH, 1e-9);
    EXPECT_NEAR(half[7][7].y, rest[7][7].y + 0.75 * kW, 1e-9);
    EXPECT_NEAR(half[7][7].z, 2.0 * r, 1e-9);
    EXPECT_DOUBLE_EQ(half[0][0].z, 0.0) << "the opposite corner has not started";
    const auto away = CurlPage(PageLift::LowerRight, 0.5, kW, kH, -1.0);
    EXPECT_NEAR(away[7][7].z, -2.0 * r, 1e-9);

    // Left at 1: column 0 moved right by 1.5 W without lift; column 7 still.
    const auto left = CurlPage(PageLift::Left, 1.0, kW, kH, 1.0);
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(left[j][0].x, rest[j][0].x + 1.5 * kW, 1e-9);
        EXPECT_NEAR(left[j][0].z, 0.0, 1e-9);
        EXPECT_DOUBLE_EQ(left[j][7].x, rest[j][7].x);
    }
}

} // namespace
