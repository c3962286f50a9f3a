// The geometry of the image-effect kinds without GL: Slide and Zoom, the
// keypad positions of a timing record, the Venetian's hinges, the Page
// Roll's radius and axis, the Page Turn's lifts and the Page Wipe's cut and
// soft band.

#include "effects/image/ImageEffectGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <utility>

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

// Where the evaluator's u = 0..7 and v = 0..7 start and run on the grid, by
// direction and orientation: the grid point G(i, j) at (u 0, v 0), at (u 1,
// v 0) and at (u 0, v 1).
TEST(ImageEffectGeometry, APageTurnHandsItsGridToTheEvaluatorByDirectionAndOrientation)
{
    struct Case
    {
        int32_t direction;
        int32_t orientation;
        int32_t i0, j0; // G at (0, 0)
        int32_t iu, ju; // G at (1, 0): where u runs
        int32_t iv, jv; // G at (0, 1): where v runs
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 1, 1, 0}, // Top, Inside: u top to bottom, v left to right
        {0, 0, 0, 0, 0, 1, 1, 0}, // LTop, Inside
        {5, 1, 0, 0, 0, 1, 1, 0}, // Bottom, Outside
        {4, 1, 0, 0, 0, 1, 1, 0}, // RBottom, Outside
        {7, 0, 0, 0, 1, 0, 0, 1}, // Left, Inside: u left to right, v top to bottom
        {3, 1, 0, 0, 1, 0, 0, 1}, // Right, Outside
        {3, 0, 7, 0, 6, 0, 7, 1}, // Right, Inside: u right to left
        {7, 1, 7, 0, 6, 0, 7, 1}, // Left, Outside
        {5, 0, 0, 7, 0, 6, 1, 7}, // Bottom, Inside: u bottom to top
        {6, 0, 0, 7, 0, 6, 1, 7}, // LBottom, Inside
        {1, 1, 0, 7, 0, 6, 1, 7}, // Top, Outside
        {2, 1, 0, 7, 0, 6, 1, 7}, // RTop, Outside
        {2, 0, 7, 0, 7, 1, 6, 0}, // RTop, Inside: u top to bottom, v right to left
        {6, 1, 7, 0, 7, 1, 6, 0}, // LBottom, Outside
        {4, 0, 7, 7, 7, 6, 6, 7}, // RBottom, Inside: u bottom to top, v right to left
        {0, 1, 7, 7, 7, 6, 6, 7}, // LTop, Outside
        {4, 9, 7, 7, 7, 6, 6, 7}, // any other orientation is Inside
        {8, 0, 0, 0, 1, 0, 0, 1}, // an unknown direction: the grid as it lies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " orientation " << c.orientation);
        const TurnArrangement arrangement = TurnGridArrangement(c.direction, c.orientation);
        const ArrangedPoint origin = ArrangedGridPoint(arrangement, 0, 0);
        const ArrangedPoint u = ArrangedGridPoint(arrangement, 1, 0);
        const ArrangedPoint v = ArrangedGridPoint(arrangement, 0, 1);
        EXPECT_EQ(origin.i, c.i0);
        EXPECT_EQ(origin.j, c.j0);
        EXPECT_EQ(u.i, c.iu);
        EXPECT_EQ(u.j, c.ju);
        EXPECT_EQ(v.i, c.iv);
        EXPECT_EQ(v.j, c.jv);
        // Every grid point is handed over once.
        std::set<std::pair<int32_t, int32_t>> seen;
        for (int32_t b = 0; b < 8; ++b)
            for (int32_t a = 0; a < 8; ++a) {
                const ArrangedPoint at = ArrangedGridPoint(arrangement, a, b);
                seen.insert({at.i, at.j});
            }
        EXPECT_EQ(seen.size(), 64u);
    }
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

// The Venetian's orthographic box is the output's extent at the picture's
// depth: under a 90 degree frustum the cross-section at depth 2 is 4 wide,
// at depth 5 ten; an orthographic camera gives its own box at every depth;
// a point in the eye's plane, or matrices that cannot be inverted, give none.
TEST(ImageEffectGeometry, TheVenetianSlatsTurnInTheOutputsExtentAtThePicturesDepth)
{
    constexpr double kNear = 1.0;
    constexpr double kFar = 100.0;
    const std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 16> frustum{};
    frustum[0] = 1.0;
    frustum[5] = 1.0;
    frustum[10] = -(kFar + kNear) / (kFar - kNear);
    frustum[11] = -1.0;
    frustum[14] = -2.0 * kFar * kNear / (kFar - kNear);
    const std::array<double, 4> viewport = {0.0, 0.0, 640.0, 480.0};
    struct Case
    {
        const char* what;
        std::array<double, 16> projection;
        double z;
        double half; // -1: none
    };
    const Case cases[] = {
        {"frustum at depth 2", frustum, -2.0, 2.0},
        {"frustum at depth 5", frustum, -5.0, 5.0},
        {"orthographic", identity, -7.0, 1.0},
        {"the eye's plane", frustum, 0.0, -1.0},
        {"a projection of zeros", std::array<double, 16>{}, -2.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = VenetianOrthoBox(viewport, identity, c.projection, c.z);
        ASSERT_EQ(box.has_value(), c.half > 0.0);
        if (!box)
            continue;
        EXPECT_NEAR(box->left, -c.half, 1e-9);
        EXPECT_NEAR(box->right, c.half, 1e-9);
        EXPECT_NEAR(box->bottom, -c.half, 1e-9);
        EXPECT_NEAR(box->top, c.half, 1e-9);
    }
    // The model view moves the box with the picture.
    std::array<double, 16> moved = identity;
    moved[12] = 3.0; // x + 3
    const auto shifted = VenetianOrthoBox(viewport, moved, frustum, -2.0);
    ASSERT_TRUE(shifted);
    EXPECT_NEAR(shifted->left, -5.0, 1e-9);
    EXPECT_NEAR(shifted->right, -1.0, 1e-9);
}

// The roll's control net: rings along the rolling edge, each closed on its
// first point, at the radius about the edge it starts from; moved so that
// its axis sits r in from the side and travels by the distance rolled.
TEST(ImageEffectGeometry, ThePageRollsNetLiesAlongItsSideAndMovesWithTheDistanceRolled)
{
    struct Case
    {
        int32_t side;
        double x00, y00; // ring 0, point 0
        double x70, y70; // ring 7, point 0
        double offsetX, offsetY;
    };
    // W 400, H 200, r 12, rolled 50.
    const Case cases[] = {
        {2, -200.0 + 12.0, 100.0, -200.0 + 12.0, -100.0, 400.0 - 12.0 - 50.0, 0.0},
        {0, -200.0 - 12.0, 100.0, -200.0 - 12.0, -100.0, 12.0 + 50.0, 0.0},
        {1, 200.0, -100.0 + 12.0, -200.0, -100.0 + 12.0, 0.0, 200.0 - 12.0 - 50.0},
        {3, 200.0, -100.0 - 12.0, -200.0, -100.0 - 12.0, 0.0, 12.0 + 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const auto net = RollPageNet(c.side, 12.0, 400.0, 200.0);
        ASSERT_TRUE(net);
        EXPECT_NEAR((*net)[0][0].x, c.x00, 1e-9);
        EXPECT_NEAR((*net)[0][0].y, c.y00, 1e-9);
        EXPECT_NEAR((*net)[0][0].z, 0.0, 1e-9);
        EXPECT_NEAR((*net)[7][0].x, c.x70, 1e-9);
        EXPECT_NEAR((*net)[7][0].y, c.y70, 1e-9);
        for (const auto& ring : *net) {
            EXPECT_DOUBLE_EQ(ring[7].x, ring[0].x) << "each ring closes on its first point";
            EXPECT_DOUBLE_EQ(ring[7].z, ring[0].z);
        }
        // A quarter round (k 2 pi / 7 is near it at k = 2: 102.9 degrees) lifts by nearly r.
        EXPECT_NEAR((*net)[3][2].z, 12.0 * std::sin(2 * 0.8975979), 1e-9);
        const auto offset = RollNetOffset(c.side, 12.0, 50.0, 400.0, 200.0);
        EXPECT_DOUBLE_EQ(offset[0], c.offsetX);
        EXPECT_DOUBLE_EQ(offset[1], c.offsetY);
        if (c.side == 2) {
            // Right: the axis starts at W/2 - r and moves left by d.
            EXPECT_DOUBLE_EQ(-200.0 + offset[0], 200.0 - 12.0 - 50.0);
        }
    }
    EXPECT_FALSE(RollPageNet(4, 12.0, 400.0, 200.0)) << "another side has no roll";
}
