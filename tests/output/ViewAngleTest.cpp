// A view angle's border regions and split actions, and what a copy of a
// record carries.

#include "output/ViewAngle.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

// The bottom-left view of a two-by-two layout of an 800 x 600 view: its
// viewport (0, 0, 400, 300) touches the left and the bottom border, so only
// its top and right borders (shared with the other views) answer.
TEST(ViewAngleHitRegions, OnlyTheBordersSharedWithANeighbourAnswerASplitAction)
{
    CViewAngle angle(0, 0, 400, 300);
    struct Case
    {
        int32_t x, y;
        int32_t region;
        int32_t action;
    };
    const Case cases[] = {
        {400, 300, 2, CViewAngle::kSplitCrossingOther}, // the top-right corner: the crossing
        {397, 300, 2, CViewAngle::kSplitCrossingOther}, // within 3 pixels of the corner
        {386, 298, 2, CViewAngle::kSplitCrossingOther}, // 14 pixels along the top edge: still the corner
        {400, 286, 2, CViewAngle::kSplitCrossingOther}, // 14 pixels down the right edge
        {384, 300, 1, CViewAngle::kSplitHorizontal},    // 16 pixels along: the top edge
        {200, 302, 1, CViewAngle::kSplitHorizontal},
        {200, 297, 1, CViewAngle::kSplitHorizontal},
        {402, 150, 3, CViewAngle::kSplitVertical},      // the right edge
        {400, 15, 3, CViewAngle::kSplitVertical},
        {400, 0, 4, CViewAngle::kNoSplit},              // the bottom-right corner lies on the view's border
        {200, 0, 5, CViewAngle::kNoSplit},              // the bottom edge
        {0, 0, 6, CViewAngle::kNoSplit},
        {0, 150, 7, CViewAngle::kNoSplit},              // the left edge
        {0, 300, 0, CViewAngle::kNoSplit},
        {200, 150, CViewAngle::kNoHitRegion, CViewAngle::kNoSplit}, // inside
        {200, 304, CViewAngle::kNoHitRegion, CViewAngle::kNoSplit}, // 4 pixels off the border
        {404, 150, CViewAngle::kNoHitRegion, CViewAngle::kNoSplit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(angle.HitTest(c.x, c.y), c.action);
        EXPECT_EQ(angle.GetHitRegion(), c.region);
    }
}

TEST(ViewAngleHitRegions, EachViewOfTheLayoutAnswersAtTheCrossing)
{
    // Top left, top right, bottom right, bottom left of 800 x 600, y from
    // the bottom; the crossing lies at (400, 300).
    struct Case
    {
        std::array<int32_t, 4> viewport;
        int32_t region;
        int32_t action;
    };
    const Case cases[] = {
        {{0, 300, 400, 300}, 4, CViewAngle::kSplitCrossing},
        {{400, 300, 400, 300}, 6, CViewAngle::kSplitCrossingOther},
        {{400, 0, 400, 300}, 0, CViewAngle::kSplitCrossing},
        {{0, 0, 400, 300}, 2, CViewAngle::kSplitCrossingOther},
    };
    for (const Case& c : cases) {
        CViewAngle angle(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        EXPECT_EQ(angle.HitTest(400, 300), c.action) << c.viewport[0] << "," << c.viewport[1];
        EXPECT_EQ(angle.GetHitRegion(), c.region);
        // Each corner region holds the 6 x 6 square around its corner.
        for (const int32_t dx : {-3, 2}) {
            for (const int32_t dy : {-3, 2}) {
                EXPECT_TRUE(angle.RegionContains(c.region, 400 + dx, 300 + dy));
            }
        }
    }
    // A moved viewport moves its regions.
    CViewAngle angle(0, 0, 400, 300);
    angle.SetViewport(0, 0, 200, 300);
    EXPECT_EQ(angle.HitTest(200, 150), CViewAngle::kSplitVertical);
    EXPECT_EQ(angle.HitTest(400, 150), CViewAngle::kNoSplit);
}

TEST(ViewAngleCopy, ACopyCarriesThePlaceAndShapeOfTheViewNotHowItWasLookedThrough)
{
    CViewAngle source(10, 20, 300, 200);
    source.SetKind(CViewAngle::kTop);
    source.SetDistance(4.0f);
    source.SetCameraRotationOffsets(1.0, 2.0, 3.0);
    source.SetUserRotation(5.0, 6.0, 7.0);
    source.SetPlacementOffsets(8.0, 9.0);
    source.SetPan(0.5f, 0.25f);
    source.SetGridHidden(true);
    source.SetGrid(true);
    source.SetEyePosition(1.0f, 2.0f, 3.0f);
    const double modelView[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    const double projection[16] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    source.SetModelView(modelView);
    source.SetProjection(projection);
    EXPECT_EQ(source.HitTest(310, 120), CViewAngle::kNoSplit); // its right edge, at the view's border

    const CViewAngle fresh;
    for (const bool assigned : {false, true}) {
        SCOPED_TRACE(assigned ? "assignment" : "copy construction");
        CViewAngle copy;
        if (assigned) {
            copy = source;
        } else {
            CViewAngle constructed(source);
            copy = CViewAngle(constructed); // through the copy constructor first
        }
        int32_t viewport[4] = {};
        copy.GetViewport(viewport);
        EXPECT_EQ(viewport[0], 10);
        EXPECT_EQ(viewport[3], 200);
        EXPECT_EQ(copy.GetKind(), CViewAngle::kTop);
        EXPECT_EQ(copy.GetDistance(), 4.0f);
        EXPECT_EQ(copy.GetCameraRotationOffsets(), source.GetCameraRotationOffsets());
        EXPECT_EQ(copy.GetUserRotation()[0], 5.0);
        EXPECT_EQ(copy.GetUserRotation()[1], 6.0);
        EXPECT_EQ(copy.GetModelView(), source.GetModelView());
        EXPECT_TRUE(copy.IsGridHidden());
        EXPECT_TRUE(copy.HasGrid());
        // Not carried: the user z rotation, placement, pan, projection, the
        // region hit last and the eye position.
        EXPECT_EQ(copy.GetUserRotation()[2], 0.0);
        EXPECT_EQ(copy.GetPlacementOffsets(), fresh.GetPlacementOffsets());
        EXPECT_EQ(copy.GetPan(), fresh.GetPan());
        EXPECT_EQ(copy.GetProjection(), fresh.GetProjection());
        EXPECT_EQ(copy.GetHitRegion(), CViewAngle::kNoHitRegion);
        float eye[3] = {9.0f, 9.0f, 9.0f};
        copy.GetEyePosition(eye);
        EXPECT_EQ(eye[0], 0.0f);
        // Its regions are its viewport's.
        EXPECT_EQ(copy.HitTest(10, 20), CViewAngle::kSplitCrossingOther); // its corner (x0, y0) = (10, 20)
    }
    // Renew keeps only the kind.
    source.Renew(0, 0, 50, 40);
    EXPECT_EQ(source.GetKind(), CViewAngle::kTop);
    EXPECT_EQ(source.GetProjection(), fresh.GetProjection());
    EXPECT_EQ(source.GetPan(), fresh.GetPan());
    EXPECT_FALSE(source.HasGrid());
}

} // namespace
} // namespace orvia::test
