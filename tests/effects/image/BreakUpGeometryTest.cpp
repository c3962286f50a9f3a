// The geometry of the kinds that break the picture up (Explosion, Detonate,
// Crumble, Assemble, Flipboard) as pure functions, without GL: fragment
// counts and the grid's points, where each piece is at a progress, the
// fronts that sweep over the picture and the guards of what a record can
// ask for.

#include "effects/image/AssembleParams.h"
#include "effects/image/CrumbleParams.h"
#include "effects/image/EffectPiece.h"
#include "effects/image/EffectRandom.h"
#include "effects/image/ExplosionGeometry.h"
#include "effects/image/FlipboardGeometry.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/PieceMotion.h"
#include "effects/ports/EffectRandomSeed.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace orvia::image;

constexpr double kPictureW = 2.0;
constexpr double kPictureH = 1.0;

class FixedSeed : public orvia::IEffectRandomSeed
{
public:
    explicit FixedSeed(uint32_t seed) : m_seed(seed) {}
    uint32_t NextSeed() override { return m_seed; }

private:
    uint32_t m_seed;
};

orvia::CEffectRandom Seeded(uint32_t seed)
{
    FixedSeed fixed(seed);
    orvia::ScopedService<orvia::IEffectRandomSeed> service{&fixed};
    orvia::CEffectRandom random;
    random.Reseed();
    return random;
}

bool SameCorners(const CEffectPiece& piece)
{
    for (size_t k = 0; k < 4; ++k)
        if (std::fabs(piece.v[k].x - piece.rest[k].x) > 1e-5f || std::fabs(piece.v[k].y - piece.rest[k].y) > 1e-5f ||
            std::fabs(piece.v[k].z - piece.rest[k].z) > 1e-5f)
            return false;
    return true;
}

TEST(BreakUpGeometry, ExplosionFragmentCountsAndTheEdgePointsOfTheGrid)
{
    EXPECT_EQ(ExplosionTriangles(4, 18).size(), 130u);
    EXPECT_EQ(ExplosionTriangles(50, 50).size(), 4954u);
    for (const int32_t sections : {8, 20, 48}) {
        SCOPED_TRACE(sections);
        const ExplosionGrid grid = MakeExplosionGrid(4, sections);
        const size_t ring = 4 * static_cast<size_t>(sections + 1);
        const Point2 top = grid.points[ring + static_cast<size_t>(sections / 4)];
        const Point2 bottom = grid.points[ring + static_cast<size_t>(3 * sections / 4)];
        EXPECT_DOUBLE_EQ(top.x, 0.0);
        EXPECT_DOUBLE_EQ(top.y, 0.5);
        EXPECT_DOUBLE_EQ(bottom.x, 0.0);
        EXPECT_DOUBLE_EQ(bottom.y, -0.5);
        for (const auto& corner : grid.corner) {
            if (!corner)
                continue; // a corner range without a point of its own (8 sections: the bottom right)
            EXPECT_NE(*corner, ring + static_cast<size_t>(sections / 4));
            EXPECT_NE(*corner, ring + static_cast<size_t>(3 * sections / 4));
        }
        // Every outer point lies on the picture's edge.
        for (int32_t j = 0; j <= sections; ++j) {
            const Point2 p = grid.points[ring + static_cast<size_t>(j)];
            EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), 0.5, 1e-12) << j;
        }
    }
    // Too few sections for every corner: the corners without a point have no
    // triangle, and nothing reads outside the grid.
    EXPECT_LE(ExplosionTriangles(4, 2).size(), 2u * 7u + 4u);
    for (const int32_t sections : {20, 48})
        for (const auto& corner : MakeExplosionGrid(4, sections).corner)
            EXPECT_TRUE(corner.has_value()) << sections;
}

TEST(BreakUpGeometry, AnExplosionAtTimeZeroIsThePictureInPlace)
{
    orvia::CEffectRandom random = Seeded(7);
    const std::vector<ExplosionFragment> fragments = ExplosionFragments(4, 18, random);
    ASSERT_EQ(fragments.size(), 130u);
    double area = 0.0;
    for (const ExplosionFragment& fragment : fragments) {
        const PlacedFragment placed = PlaceFragment(fragment, kPictureW, kPictureH, 1.0, 1.0, 0.0);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(placed.position[k].x, kPictureW * fragment.vertices[k].x);
            EXPECT_DOUBLE_EQ(placed.position[k].y, kPictureH * fragment.vertices[k].y);
            EXPECT_DOUBLE_EQ(placed.angle[k], 0.0);
        }
        const auto& p = placed.position;
        area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2.0;
        for (const double rate : fragment.spin)
            EXPECT_LE(std::fabs(rate), 0.99);
        EXPECT_LT(fragment.spread, 0.1);
    }
    EXPECT_NEAR(area, kPictureW * kPictureH, 1e-9) << "the fragments cover the picture once";
    // Later each fragment has moved outwards by its centroid x spread x time.
    for (const ExplosionFragment& fragment : fragments) {
        const PlacedFragment later = PlaceFragment(fragment, kPictureW, kPictureH, 1.0, 1.0, 30.0);
        EXPECT_NEAR(later.position[0].x - kPictureW * fragment.vertices[0].x, fragment.centroid.x * fragment.spread * 30.0,
                    1e-12);
        EXPECT_NEAR(later.position[0].y - kPictureH * fragment.vertices[0].y, fragment.centroid.y * fragment.spread * 30.0,
                    1e-12);
    }
}

TEST(BreakUpGeometry, DetonatePiecesDriftEveryWayAndAreWholeAtZero)
{
    orvia::CEffectRandom random = Seeded(11);
    std::vector<CEffectPiece> pieces = GridPieces(18, 18, kPictureW, kPictureH, 1.0, 1.0);
    LayOutDetonate(pieces, random);
    for (const CEffectPiece& piece : pieces) {
        for (const double v : piece.velocity) {
            EXPECT_NE(v, 0.0);
            EXPECT_LE(std::fabs(v), 2.0 + 1e-9);
        }
        for (const double spin : piece.spin) {
            EXPECT_EQ(spin, std::round(spin)) << "whole turns";
            EXPECT_GE(spin, -1.0);
            EXPECT_LE(spin, 3.0);
        }
    }
    PlaceDetonate(pieces, 0.0);
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), SameCorners));
    // At p = 1 a piece has turned whole turns: only its drift moved it.
    PlaceDetonate(pieces, 1.0);
    const CEffectPiece& first = pieces.front();
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(first.v[k].x, first.rest[k].x + first.velocity[0], 1e-4);
}

TEST(BreakUpGeometry, CrumbleFromTopStartsEachRowTogetherAndTheNextLater)
{
    orvia::CCrumbleParams params;
    params.m_bProgressive = 1;
    params.m_nDirection = 1; // Top
    params.m_nRows = 4;
    params.m_nColumns = 5;
    orvia::CEffectRandom random = Seeded(3);
    std::vector<CEffectPiece> pieces = GridPieces(params.m_nRows, params.m_nColumns, kPictureW, kPictureH, 1.0, 1.0);
    LayOutCrumble(pieces, random);
    PlaceCrumble(pieces, params, kPictureW, kPictureH, 0.0, 0.0);
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), SameCorners)) << "whole at p = 0";
    PlaceCrumble(pieces, params, kPictureW, kPictureH, 0.6, 36.0);
    const double rowHeight = kPictureH / params.m_nRows;
    for (int32_t r = 0; r < params.m_nRows; ++r) {
        const double lag = pieces[static_cast<size_t>(r * params.m_nColumns)].time;
        for (int32_t c = 1; c < params.m_nColumns; ++c)
            EXPECT_DOUBLE_EQ(pieces[static_cast<size_t>(r * params.m_nColumns + c)].time, lag) << r;
        if (r > 0) {
            const double above = pieces[static_cast<size_t>((r - 1) * params.m_nColumns)].time;
            EXPECT_NEAR(above - lag, kCrumbleLagPerUnit * rowHeight, 1e-4) << r;
        }
    }
    // Every piece that falls has gone down.
    for (const CEffectPiece& piece : pieces)
        if (piece.time > 0.0) {
            EXPECT_LT(piece.v[0].y, piece.rest[0].y);
            EXPECT_GE(piece.velocity[1], 0.015 - 1e-12);
        }
    // Not progressive: the direction changes nothing.
    params.m_bProgressive = 0;
    std::vector<CEffectPiece> a = pieces;
    std::vector<CEffectPiece> b = pieces;
    PlaceCrumble(a, params, kPictureW, kPictureH, 0.5, 30.0);
    params.m_nDirection = 8;
    PlaceCrumble(b, params, kPictureW, kPictureH, 0.5, 30.0);
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_EQ(a[k].v[0].y, b[k].v[0].y);
}

TEST(BreakUpGeometry, CrumbleFrontsStartOnTheirEdgeOrCorner)
{
    for (int32_t direction = 0; direction <= 8; ++direction) {
        SCOPED_TRACE(direction);
        orvia::CCrumbleParams params;
        params.m_bProgressive = 1;
        params.m_nDirection = direction;
        std::vector<CEffectPiece> pieces = GridPieces(6, 6, kPictureW, kPictureH, 1.0, 1.0);
        orvia::CEffectRandom random = Seeded(5);
        LayOutCrumble(pieces, random);
        PlaceCrumble(pieces, params, kPictureW, kPictureH, 0.0, 0.0);
        EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), SameCorners));
        PlaceCrumble(pieces, params, kPictureW, kPictureH, 1.0, 60.0);
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const CEffectPiece& p) { return p.time > 0.0; }));
    }
}

TEST(BreakUpGeometry, AssembleArrivalsFollowTheirSpeedsAndAlphaBuildDoesNotMove)
{
    orvia::CAssembleParams params;
    std::vector<CEffectPiece> pieces = GridPieces(10, 10, kPictureW, kPictureH, 1.0, 1.0);
    orvia::CEffectRandom random = Seeded(9);
    LayOutAssemble(pieces, params, 30, random);
    for (const CEffectPiece& piece : pieces) {
        EXPECT_GE(piece.time, 1.0 - 1e-6);
        EXPECT_LE(piece.time, 7.0 + 1e-6);
        EXPECT_EQ(piece.velocity[0], 0.0);
        EXPECT_EQ(piece.velocity[1], 0.0);
        EXPECT_NE(piece.velocity[2], 0.0) << "on the z axis by default";
    }
    std::vector<CEffectPiece> atSeventh = pieces;
    PlaceAssemble(atSeventh, 1.0 / 7.0 - 1e-6, 0.0);
    EXPECT_FALSE(std::all_of(atSeventh.begin(), atSeventh.end(), SameCorners)) << "none is home before 1/7";
    for (const double p : {0.5, 1.0}) {
        std::vector<CEffectPiece> at = pieces;
        PlaceAssemble(at, p, 0.0);
        for (size_t k = 0; k < at.size(); ++k)
            EXPECT_EQ(SameCorners(at[k]), pieces[k].time * p >= 1.0 - 1e-6) << p << " " << k;
    }

    params.m_bSynchronized = 1;
    std::vector<CEffectPiece> synced = GridPieces(4, 4, kPictureW, kPictureH, 1.0, 1.0);
    LayOutAssemble(synced, params, 30, random);
    std::vector<CEffectPiece> almost = synced;
    PlaceAssemble(almost, 0.99, 0.0);
    EXPECT_TRUE(std::none_of(almost.begin(), almost.end(), SameCorners));
    PlaceAssemble(synced, 1.0, 0.0);
    EXPECT_TRUE(std::all_of(synced.begin(), synced.end(), SameCorners));

    params.m_bAlphaBuild = 1;
    params.m_bOnZAxis = 0;
    std::vector<CEffectPiece> faded = GridPieces(4, 4, kPictureW, kPictureH, 1.0, 1.0);
    LayOutAssemble(faded, params, 30, random);
    const std::vector<float> alpha = PlaceAssemble(faded, 0.0, 0.0);
    EXPECT_TRUE(std::all_of(faded.begin(), faded.end(), SameCorners));
    EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](float a) { return a == 0.0f; }));
    const std::vector<float> later = PlaceAssemble(faded, 0.5, 3.0);
    EXPECT_GT(*std::max_element(later.begin(), later.end()), *std::min_element(later.begin(), later.end()))
        << "each fades in at its own rate";
    // An effect without length shows the pieces at once.
    LayOutAssemble(faded, params, 0, random);
    const std::vector<float> instant = PlaceAssemble(faded, 0.0, 0.0);
    EXPECT_TRUE(std::all_of(instant.begin(), instant.end(), [](float a) { return a == 1.0f; }));
}

TEST(BreakUpGeometry, FlipboardTurnsAndFronts)
{
    orvia::CFlipboardParams params;
    orvia::CEffectRandom random = Seeded(1);
    std::vector<CEffectPiece> tiles = GridPieces(params.m_nRows, params.m_nColumns, kPictureW, kPictureH, 1.0, 1.0);
    LayOutFlipboard(tiles, params, random);
    // All at once: rate x 180 x p, at most 180.
    for (const double p : {0.0, 0.25, 0.5, 1.0}) {
        CEffectPiece tile = tiles.front();
        int32_t axis = -1;
        EXPECT_DOUBLE_EQ(FlipAngle(9, tile, {}, p, p * 61, 61, &axis), 180.0 * p);
        EXPECT_EQ(axis, CEffectPiece::kAxisY);
    }
    params.m_bSynchronized = 0;
    LayOutFlipboard(tiles, params, random);
    for (CEffectPiece& tile : tiles) {
        int32_t axis = 0;
        EXPECT_LE(FlipAngle(9, tile, {}, 1.0, 61, 61, &axis), 180.0);
        EXPECT_GE(tile.velocity[0], 1.0);
        EXPECT_LE(tile.velocity[0], 4.0);
    }
    // The default front (the left edge) passes the right edge at q = 3/4.
    EXPECT_NEAR(FlipFront(3, kPictureW, kPictureH, 0.75).x, kPictureW / 2.0, 1e-12);
    CEffectPiece last = tiles.back();
    EXPECT_FALSE(FlipReached(3, last, FlipFront(3, kPictureW, kPictureH, 0.67)));
    EXPECT_TRUE(FlipReached(3, last, FlipFront(3, kPictureW, kPictureH, 0.75)));
    // A tile reached at the last step has nothing left to turn through.
    CEffectPiece late = tiles.back();
    late.time = 61;
    int32_t axis = 0;
    EXPECT_EQ(FlipAngle(3, late, FlipFront(3, kPictureW, kPictureH, 1.0), 1.0, 61, 61, &axis), 0.0);
    // Start steps: the columns from the left start one after the other.
    std::vector<CEffectPiece> fresh = GridPieces(2, 10, kPictureW, kPictureH, 1.0, 1.0);
    LayOutFlipboard(fresh, orvia::CFlipboardParams(), random);
    PrepareFlipStarts(fresh, 3, kPictureW, kPictureH, 60);
    for (size_t c = 1; c < 10; ++c)
        EXPECT_GT(fresh[c].time, fresh[c - 1].time);
    // Back tiles face away until they turn.
    const std::vector<CEffectPiece> back = FlipboardBackTiles(fresh, 2, 10, 1.0, 1.0);
    for (const CEffectPiece& tile : back)
        for (const Vec3f& n : tile.normal) {
            EXPECT_EQ(n.x, 0.0f);
            EXPECT_EQ(n.y, 0.0f);
            EXPECT_EQ(n.z, -1.0f);
        }
}

TEST(BreakUpGeometry, APieceTurnsItsCornersAndNormalsTogether)
{
    std::vector<CEffectPiece> pieces = GridPieces(1, 1, kPictureW, kPictureH, 1.0, 1.0);
    CEffectPiece& piece = pieces.front();
    piece.Rotate(M_PI, CEffectPiece::kAxisY);
    EXPECT_NEAR(piece.v[0].x, 1.0, 1e-6);
    for (const Vec3f& n : piece.normal)
        EXPECT_NEAR(n.z, -1.0, 1e-6);
    const CEffectPiece before = piece;
    piece.Rotate(1.0, 7);
    EXPECT_EQ(piece.v[0].x, before.v[0].x) << "another axis does nothing";
    // The same seed gives the same layout; layouts are the generator's own.
    orvia::CEffectRandom a = Seeded(42);
    orvia::CEffectRandom b = Seeded(42);
    for (int k = 0; k < 10; ++k) {
        const int32_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        EXPECT_LE(value, orvia::CEffectRandom::kMax);
    }
}

} // namespace
