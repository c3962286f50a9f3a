// The geometry of the kinds that wrap or wave the picture (Curtain, Ripple,
// Bulge, Flag, Globe, Leaf, Focus, Matrix) as pure functions, without GL,
// with the guards against what a stored record can ask for.

#include "effects/image/BulgeGeometry.h"
#include "effects/image/CurtainEffect.h"
#include "effects/image/FlagParams.h"
#include "effects/image/RippleEffect.h"
#include "effects/image/SurfaceGeometry.h"
#include "effects/image/WaveGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orvia::image;

constexpr double kSheetW = 2.0;
constexpr double kSheetH = 1.0;

bool Flat(const CWaveGrid& grid)
{
    for (const WavePoint& point : grid.Points())
        if (point.z != 0.0 || point.x != point.restX || point.y != point.restY)
            return false;
    return true;
}

TEST(SurfaceGeometry, AWaveGridSpansThePictureAndItsPeriodFollowsTheSpeed)
{
    CWaveGrid grid;
    grid.Init(20, 5, 4, 50);
    grid.Place(kSheetW, kSheetH, 1.0, 1.0);
    EXPECT_EQ(grid.Points().size(), 21u * 6u);
    EXPECT_DOUBLE_EQ(grid.At(0, 0).x, -1.0);
    EXPECT_DOUBLE_EQ(grid.At(20, 0).x, 1.0);
    EXPECT_DOUBLE_EQ(grid.At(0, 0).y, 0.5);
    EXPECT_DOUBLE_EQ(grid.At(0, 5).y, -0.5);
    EXPECT_DOUBLE_EQ(grid.At(10, 3).x, 0.0);
    EXPECT_DOUBLE_EQ(grid.At(10, 2).distance, 0.0) << "the centre";
    EXPECT_EQ(grid.At(10, 2).directionX, 0.0);
    EXPECT_DOUBLE_EQ(grid.At(20, 5).distance, 1.0) << "a far corner after the clamp";
    EXPECT_LT(grid.At(0, 0).distance, 1.0);
    grid.Init(10, 10, 4, 100);
    EXPECT_EQ(grid.Period(), 10);
    grid.Init(10, 10, 4, 1);
    EXPECT_EQ(grid.Period(), 109);
}

TEST(SurfaceGeometry, TheWaveIsFlatAtStepZeroAndWithoutAPeriodOrCycles)
{
    struct Case
    {
        int32_t cycles;
        int32_t speed;
        int32_t step;
        bool flat;
    };
    const Case cases[] = {{4, 50, 0, true}, {4, 50, 7, false}, {4, 110, 7, true}, {4, 200, 7, true},
                          {0, 50, 7, true}, {4, 50, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycles << " " << c.speed << " " << c.step);
        CWaveGrid grid;
        grid.Init(10, 10, c.cycles, c.speed);
        grid.Place(kSheetW, kSheetH, 1.0, 1.0);
        grid.Raise(c.step, 0.5, 6);
        EXPECT_EQ(Flat(grid), c.flat);
    }
    // The ripple's step at field f of a range ending at E: 0 when (E - f) p
    // is below a half.
    EXPECT_EQ(orvia::CRippleEffect::Step(61, 61, 1.0), 0);
    EXPECT_EQ(orvia::CRippleEffect::Step(61, 60, 0.4), 0);
    EXPECT_EQ(orvia::CRippleEffect::Step(61, 0, 0.5), 31);
}

TEST(SurfaceGeometry, ACurtainMovesBeyondItsEdgeAndSqueezesTowardsIt)
{
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(0, kSheetW, kSheetH, 1.0).x, kSheetW / 2 + 0.01);
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(1, kSheetW, kSheetH, 1.0).x, -(kSheetW / 2 + 0.01));
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(2, kSheetW, kSheetH, 1.0).y, kSheetH / 2 + 0.02);
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(3, kSheetW, kSheetH, 1.0).y, -(kSheetH / 2 + 0.02));
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(4, kSheetW, kSheetH, 1.0).x, 0.0);
    EXPECT_DOUBLE_EQ(orvia::CCurtainEffect::Move(0, kSheetW, kSheetH, 0.0).x, 0.0);
    CWaveGrid sheet;
    sheet.Init(10, 10, 4, 50);
    sheet.Place(kSheetW, kSheetH, 1.0, 1.0);
    sheet.Raise(61, 1.0, 6);
    sheet.Squeeze(false, 1.0);
    for (const WavePoint& point : sheet.Points()) {
        EXPECT_EQ(point.x, 0.0) << "a line at the centre, moved beyond the edge";
        EXPECT_EQ(point.y, point.restY);
    }
    sheet.Raise(61, 0.5, 6);
    sheet.Squeeze(true, 0.5);
    for (const WavePoint& point : sheet.Points()) {
        EXPECT_EQ(point.x, point.restX) << "Top and Bottom squeeze y, not x";
        EXPECT_DOUBLE_EQ(point.y, 0.5 * point.restY);
    }
}

TEST(SurfaceGeometry, ABulgeMeshAndItsHemisphere)
{
    EXPECT_EQ(BulgeMeshCount(kSheetW), 40);
    EXPECT_EQ(BulgeMeshCount(kSheetH), 20);
    BulgeMesh mesh = MakeBulgeMesh(40, 20, kSheetW, kSheetH);
    EXPECT_FLOAT_EQ(mesh.At(0, 0).x, -1.0f);
    EXPECT_NEAR(mesh.At(39, 0).x, 0.95, 1e-6);
    EXPECT_FLOAT_EQ(mesh.At(0, 0).y, 0.5f);
    EXPECT_NEAR(mesh.At(0, 19).y, -0.45, 1e-6);
    CSphereTable table;
    table.Fill(0.3);
    BulgeMesh outward = mesh;
    PressSphere(outward, table, 0.0, 0.0, false);
    BulgeMesh inward = mesh;
    PressSphere(inward, table, 0.0, 0.0, true);
    int raised = 0;
    for (size_t k = 0; k < mesh.points.size(); ++k) {
        EXPECT_GE(outward.points[k].z, 0.0f);
        EXPECT_EQ(inward.points[k].z, -outward.points[k].z);
        const double d = std::hypot(mesh.points[k].x, mesh.points[k].y);
        if (d > 0.3 + 1e-6) {
            EXPECT_EQ(outward.points[k].z, 0.0f) << "outside the outline";
        }
        if (outward.points[k].z > 0.0f)
            ++raised;
    }
    EXPECT_GT(raised, 20);
    EXPECT_NEAR(outward.At(20, 10).z, 0.3, 0.03) << "the top of the hemisphere";
    // Positions lie outside the picture by the radius, the centre at (0, 0).
    EXPECT_DOUBLE_EQ(BulgeCentre(3, kSheetW, kSheetH, 0.2).x, -1.2);
    EXPECT_DOUBLE_EQ(BulgeCentre(8, kSheetW, kSheetH, 0.2).y, -0.7);
    EXPECT_DOUBLE_EQ(BulgeCentre(4, kSheetW, kSheetH, 0.2).x, 0.0);
}

TEST(SurfaceGeometry, AFlagWithoutAxesIsFlatAndWithoutWindKeepsItsShape)
{
    orvia::CFlagParams params;
    params.m_bWaveZ = 0;
    const FlagNet flat = MakeFlagNet(params, kSheetW, kSheetH, 1.3);
    for (int32_t a = 0; a < kFlagSide; ++a)
        for (int32_t b = 0; b < kFlagSide; ++b) {
            const Vec3f& p = flat[static_cast<size_t>(kFlagSide * a + b)];
            EXPECT_NEAR(p.x, a * kSheetW / 7 - kSheetW / 2, 1e-6);
            EXPECT_NEAR(p.y, kSheetH / 2 - b * kSheetH / 7, 1e-6);
            EXPECT_EQ(p.z, 0.0f);
        }
    params.m_bWaveZ = 1;
    EXPECT_EQ(FlagPhase(0, 0.7, 61), 0.0);
    const FlagNet still = MakeFlagNet(params, kSheetW, kSheetH, FlagPhase(0, 0.7, 61));
    for (int32_t a = 0; a < kFlagSide; ++a)
        EXPECT_NEAR(still[static_cast<size_t>(kFlagSide * a)].z, std::sin(a * M_PI / 4) * 0.2, 1e-6);
}

TEST(SurfaceGeometry, AGlobeTurnsSpeedTurnsAtTheEnd)
{
    EXPECT_NEAR(GlobeAngle(1.0, 61, 1, false), 360.0, 1e-9);
    EXPECT_NEAR(GlobeAngle(1.0, 61, 1, true), -360.0, 1e-9);
    EXPECT_NEAR(GlobeAngle(0.5, 61, 1, false), 90.0, 1e-9) << "growing with p squared";
    EXPECT_EQ(GlobeAngle(1.0, 61, 0, false), 0.0);
    EXPECT_EQ(GlobeAngle(1.0, 5, 10, false), 0.0) << "more turns than steps";
    const std::vector<GlobeCorner> band = GlobeBand(32, 0.5, 1.0, 1.0);
    ASSERT_EQ(band.size(), 2u * kGlobeColumns);
    EXPECT_NEAR(band[2 * 64 + 1].position.z, 0.5, 1e-6) << "the picture's centre faces the viewer";
}

TEST(SurfaceGeometry, LeavesTileThePictureAndPeelFromTheCentre)
{
    const auto intact = MakeLeaves(0, kSheetW, kSheetH, 1.0, 1.0, 0.0);
    // Quarter 0 spans the top-left quarter of the picture.
    EXPECT_NEAR(intact[0].net[0].x, -1.0, 1e-6);
    EXPECT_NEAR(intact[0].net[0].y, 0.5, 1e-6);
    EXPECT_NEAR(intact[0].net[63].x, 0.0, 1e-6);
    EXPECT_NEAR(intact[0].net[63].y, 0.0, 1e-6);
    EXPECT_NEAR(intact[3].net[63].x, 1.0, 1e-6);
    EXPECT_NEAR(intact[3].net[63].y, -0.5, 1e-6);
    for (const Leaf& leaf : intact)
        for (const Vec3f& p : leaf.net)
            EXPECT_EQ(p.z, 0.0f);
    const auto peeling = MakeLeaves(0, kSheetW, kSheetH, 1.0, 1.0, 0.3);
    EXPECT_GT(peeling[0].net[63].z, 0.0f) << "the corner at the centre lifts first";
    EXPECT_EQ(peeling[0].net[0].z, 0.0f) << "the outer corner last";
    const auto stacked = MakeLeaves(99, kSheetW, kSheetH, 1.0, 1.0, 0.0);
    EXPECT_NEAR(stacked[0].net[0].x, -0.5, 1e-5);
    EXPECT_NEAR(stacked[3].net[0].x, -0.5, 1e-5);
    EXPECT_EQ(LeafDivisor(-3), LeafDivisor(0));
    EXPECT_EQ(LeafDivisor(500), LeafDivisor(99));
}

TEST(SurfaceGeometry, FocusStretchesOutOfItsAnchor)
{
    for (int32_t anchor = 0; anchor <= 9; ++anchor) {
        const auto rest = FocusCorners(anchor, kSheetW, kSheetH, 10, 0.0);
        EXPECT_FLOAT_EQ(rest[0].x, -1.0f) << anchor;
        EXPECT_FLOAT_EQ(rest[3].y, -0.5f) << anchor;
    }
    const auto centre = FocusCorners(0, kSheetW, kSheetH, 10, 1.0);
    EXPECT_FLOAT_EQ(centre[2].x - centre[0].x, 11.0f * kSheetW);
    EXPECT_FLOAT_EQ(centre[0].y - centre[1].y, 11.0f * kSheetH);
    const auto topRight = FocusCorners(1, kSheetW, kSheetH, 10, 1.0);
    EXPECT_FLOAT_EQ(topRight[2].x, 1.0f);
    EXPECT_FLOAT_EQ(topRight[2].y, 0.5f);
    EXPECT_FLOAT_EQ(topRight[0].x, 1.0f - 11.0f * kSheetW);
}

TEST(SurfaceGeometry, MatrixTilesSpreadFromTheCentre)
{
    const double four[] = {-1.5, -0.5, 0.5, 1.5};
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(MatrixColumnFactor(i, 4), four[i - 1]);
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(MatrixColumnFactor(i, 5), i - 3);
    EXPECT_DOUBLE_EQ(MatrixRowFactor(1, 4), 1.5) << "rows count upwards";
    const std::vector<MatrixTile> whole = MatrixTiles(4, 4, 50, kSheetW, kSheetH, 1.0, 1.0, 0.0);
    EXPECT_FLOAT_EQ(whole.front().corners[0].x, -1.0f);
    EXPECT_FLOAT_EQ(whole.front().corners[0].y, 0.5f);
    const std::vector<MatrixTile> single = MatrixTiles(1, 1, 50, kSheetW, kSheetH, 1.0, 1.0, 60.0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FLOAT_EQ(single[0].corners[0].x, -1.0f) << "a single tile stays at the centre";
    EXPECT_FLOAT_EQ(single[0].corners[2].y, -0.5f);
}

} // namespace
