// The geometry of the image-effect kinds without GL: Slide and Zoom, the
// keypad positions of a timing record, the Venetian's hinges, the Page
// Roll's radius and axis, the Page Turn's lifts and the Page Wipe's cut and
// soft band.

#include "effects/image/ImageEffectGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::image;

TEST(ImageEffectGeometry, SlideAndZoomMoveTheFlatPicture)
{
    const auto slide = SlidePicture(7, 0.5, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(slide);
    EXPECT_DOUBLE_EQ(slide->left, 0.0);
    EXPECT_DOUBLE_EQ(slide->right, 400.0);
    EXPECT_DOUBLE_EQ(slide->bottom, 0.0);
    EXPECT_DOUBLE_EQ(slide->top, 200.0);
    EXPECT_FALSE(SlidePicture(8, 0.5, 400.0, 200.0, 1.0, 1.0));

    // Anchor 2 (RBottom) keeps the right and bottom edges.
    const auto zoom = ZoomPicture(2, 0.5, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(zoom);
    EXPECT_DOUBLE_EQ(zoom->right, 200.0);
    EXPECT_DOUBLE_EQ(zoom->bottom, -100.0);
    EXPECT_DOUBLE_EQ(zoom->left, 0.0);
    EXPECT_DOUBLE_EQ(zoom->top, 0.0);
    const auto centre = ZoomPicture(0, 1.0, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->left, centre->right) << "at 1 the picture collapses onto its anchor";
    EXPECT_DOUBLE_EQ(centre->left, 0.0);
    EXPECT_FALSE(ZoomPicture(9, 0.5, 400.0, 200.0, 1.0, 1.0));
}

TEST(ImageEffectGeometry, KeypadPositionsChooseTheKindsDirection)
{
    struct Case
    {
        int32_t position;
        int32_t slide; // -1: none
        int32_t zoom;
        int32_t turn;
    };
    const Case cases[] = {{1, 5, 3, 6}, {3, 4, 2, 4}, {5, -1, 0, -1}, {7, 6, 4, 0},
                          {9, 7, 1, 2}, {0, -1, -1, -1}, {10, -1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SlideDirectionForKeypad(c.position).value_or(-1), c.slide);
        EXPECT_EQ(ZoomAnchorForKeypad(c.position).value_or(-1), c.zoom);
        EXPECT_EQ(TurnDirectionForKeypad(c.position).value_or(-1), c.turn);
    }
}

TEST(ImageEffectGeometry, VenetianSlatsHingeAtTheirEdges)
{
    EXPECT_DOUBLE_EQ(VenetianHinge(1, 3, 0, 400.0, 300.0), 150.0);
    EXPECT_DOUBLE_EQ(VenetianHinge(1, 3, 1, 400.0, 300.0), 50.0);
    EXPECT_DOUBLE_EQ(VenetianHinge(1, 3, 2, 400.0, 300.0), -50.0);
    EXPECT_DOUBLE_EQ(VenetianHinge(0, 4, 1, 400.0, 300.0), -100.0);
    EXPECT_DOUBLE_EQ(VenetianAngle(1.0), 90.0);
    EXPECT_DOUBLE_EQ(VenetianAngle(0.0), 0.0);
}

TEST(ImageEffectGeometry, APageRollsFromItsSide)
{
    const auto right = RollPage(2, 3, 0.0, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(right);
    EXPECT_DOUBLE_EQ(right->radius, 12.0);
    EXPECT_DOUBLE_EQ(right->axis, 200.0 - 12.0);
    const auto rolled = RollPage(2, 3, 0.25, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(rolled);
    EXPECT_DOUBLE_EQ(rolled->axis, 200.0 - 12.0 - 100.0) << "the axis moves left by the distance rolled";
    EXPECT_DOUBLE_EQ(rolled->flat.right, 100.0);
    EXPECT_DOUBLE_EQ(rolled->flat.sRight, 0.75);
    const auto top = RollPage(1, 10, 0.5, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(top);
    EXPECT_DOUBLE_EQ(top->radius, 20.0);
    EXPECT_DOUBLE_EQ(top->flat.top, 0.0);
    EXPECT_DOUBLE_EQ(top->flat.tTop, 0.5);
    EXPECT_FALSE(RollPage(4, 3, 0.5, 400.0, 200.0, 1.0, 1.0));
}

TEST(ImageEffectGeometry, PageTurnDirectionsAndOrientations)
{
    using orvia::effects::PageLift;
    EXPECT_EQ(TurnLift(0), PageLift::UpperLeft);
    EXPECT_EQ(TurnLift(4), PageLift::LowerRight);
    EXPECT_EQ(TurnLift(7), PageLift::Left);
    EXPECT_FALSE(TurnLift(8)) << "an unknown direction draws flat";
    EXPECT_DOUBLE_EQ(TurnLiftSign(1), -1.0);
    EXPECT_DOUBLE_EQ(TurnLiftSign(0), 1.0);
    EXPECT_DOUBLE_EQ(TurnLiftSign(5), 1.0) << "any other orientation behaves as Inside";
}

TEST(ImageEffectGeometry, APageWipeCutsThePictureAndItsBandLooksBack)
{
    const auto right = WipePagePicture(2, 0.25, 400.0, 200.0, 1.0, 1.0);
    ASSERT_TRUE(right);
    EXPECT_DOUBLE_EQ(right->left, -200.0);
    EXPECT_DOUBLE_EQ(right->right, 100.0);
    EXPECT_DOUBLE_EQ(right->sLeft, 0.0);
    EXPECT_DOUBLE_EQ(right->sRight, 0.75);
    EXPECT_FALSE(WipePagePicture(5, 0.25, 400.0, 200.0, 1.0, 1.0));

    struct Case
    {
        int32_t k;
        int32_t remaining;
        int32_t softness;
        int32_t fields;
        double outer;
    };
    const Case cases[] = {
        {0, 60, 3, 0, 1.0},   // the first field: no band
        {10, 50, 3, 3, 0.0},  // the middle: as wide as 3 fields, fading to 0
        {1, 59, 3, 1, 2.0 / 3.0},
        {58, 2, 3, 2, 0.0},   // near the end only the fields left
        {10, 50, 0, 0, 0.0},  // no softness: no band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << " " << c.remaining << " " << c.softness);
        const WipeBand band = WipePageBand(c.k, c.remaining, c.softness, 1.0);
        EXPECT_EQ(band.fields, c.fields);
        EXPECT_NEAR(band.outerAlpha, c.outer, 1e-12);
    }
}

} // namespace
