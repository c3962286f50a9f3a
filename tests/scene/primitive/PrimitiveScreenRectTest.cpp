// A primitive's window rectangle: its extents projected with given
// matrices, rounded outward, and the cases that have nothing to measure.

#include "scene/primitive/Primitive.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A pixel projection over a 100 x 50 viewport: x and y map to window
// pixels unchanged.
constexpr double kPixelProjection[16] = {2.0 / 100, 0, 0, 0, 0, 2.0 / 50, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int32_t kViewport[4] = {0, 0, 100, 50};

struct ScreenRect
{
    bool ok = false;
    double left = -1, right = -1, bottom = -1, top = -1;
};

ScreenRect Measure(CPrimitive& primitive, const double* modelView = kIdentity)
{
    ScreenRect r;
    r.ok = primitive.GetScreenRect(&r.left, &r.right, &r.bottom, &r.top, kViewport, modelView, kPixelProjection);
    return r;
}

TEST(PrimitiveScreenRect, CornersAreProjectedAndRoundedOutward)
{
    orvia::test::TestPrimitive primitive;
    const float extents[6] = {10.2f, 20.7f, 5.5f, 9.1f, 0.0f, 0.0f};
    primitive.SetExtents(extents);
    const ScreenRect r = Measure(primitive);
    ASSERT_TRUE(r.ok) << "all three matrices given: no scene needed";
    EXPECT_EQ(r.left, 10.0);
    EXPECT_EQ(r.right, 21.0);
    EXPECT_EQ(r.bottom, 5.0);
    EXPECT_EQ(r.top, 10.0);
}

TEST(PrimitiveScreenRect, TheModelViewMovesAndScalesTheRectangle)
{
    orvia::test::TestPrimitive primitive;
    const float extents[6] = {0.0f, 10.0f, 0.0f, 4.0f, -1.0f, 1.0f};
    primitive.SetExtents(extents);
    // Scale 2, then moved to (30, 12).
    const double moved[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 30, 12, 0, 1};
    const ScreenRect r = Measure(primitive, moved);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.left, 30.0);
    EXPECT_EQ(r.right, 50.0);
    EXPECT_EQ(r.bottom, 12.0);
    EXPECT_EQ(r.top, 20.0);
}

TEST(PrimitiveScreenRect, NothingToMeasureAnswersFalseAndLeavesTheOutputs)
{
    const float largest = std::numeric_limits<float>::max();
    const float empty[6] = {largest, -largest, largest, -largest, largest, -largest};
    const float point[6] = {3.0f, 3.0f, 4.0f, 4.0f, 0.0f, 0.0f};
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float broken[6] = {0.0f, notANumber, 0.0f, 1.0f, 0.0f, 0.0f};
    for (const float* extents : {empty, point, broken}) {
        orvia::test::TestPrimitive primitive;
        primitive.SetExtents(extents);
        const ScreenRect r = Measure(primitive);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.left, -1.0);
        EXPECT_EQ(r.top, -1.0);
    }
    // A fresh primitive has no extents.
    orvia::test::TestPrimitive fresh;
    EXPECT_FALSE(Measure(fresh).ok);
}

TEST(PrimitiveScreenRect, WithoutASceneEveryMatrixMustBeGiven)
{
    orvia::test::TestPrimitive primitive;
    const float extents[6] = {0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 0.0f};
    primitive.SetExtents(extents);
    double left = -1;
    EXPECT_FALSE(primitive.GetScreenRect(&left, nullptr, nullptr, nullptr, kViewport, nullptr, kPixelProjection));
    EXPECT_FALSE(primitive.GetScreenRect(&left, nullptr, nullptr, nullptr, nullptr, kIdentity, kPixelProjection));
    EXPECT_EQ(left, -1.0);
    // Null outputs are skipped.
    EXPECT_TRUE(primitive.GetScreenRect(nullptr, nullptr, nullptr, nullptr, kViewport, kIdentity, kPixelProjection));
}

TEST(PrimitiveScreenRect, ACornerBehindTheEyeCannotBeProjected)
{
    orvia::test::TestPrimitive primitive;
    const float extents[6] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    primitive.SetExtents(extents);
    // A projection whose w is 0 at z = 0 (a perspective divide by -z).
    const double perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0};
    double left = -1;
    EXPECT_FALSE(primitive.GetScreenRect(&left, nullptr, nullptr, nullptr, kViewport, kIdentity, perspective));
}

} // namespace
