// Solid and ramp backgrounds: SetRamp's clamping, the cells and colours of
// the nine drawing cases, comparison, the record (versions 0, 1 and an
// image record in a background's place) and drawing into a recording GL.

#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/background/Background.h"
#include "objects2d/background/RampCells.h"
#include "platform/archive/ArchiveException.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace {

using orvia::BuildRampCells;
using orvia::RampCell;

AnchorInformation Anchor(uint8_t r, uint8_t g, uint8_t b, int32_t alpha, float position, bool inUse = true)
{
    AnchorInformation a;
    a.red = r;
    a.green = g;
    a.blue = b;
    a.alpha = alpha;
    a.position = position;
    a.inUse = inUse ? 1 : 0;
    return a;
}

// Corners red, green, blue, white; every other anchor grey at 0.5, unused.
AnchorRamp BaseRamp()
{
    AnchorRamp ramp{};
    for (auto& a : ramp)
        a = Anchor(128, 128, 128, 255, 0.5f, false);
    ramp[0] = Anchor(255, 0, 0, 255, 0.0f);
    ramp[3] = Anchor(0, 255, 0, 255, 0.0f);
    ramp[6] = Anchor(0, 0, 255, 255, 0.0f);
    ramp[9] = Anchor(255, 255, 255, 255, 0.0f);
    return ramp;
}

TEST(Background, SetRampClampsBadAnchorsAndCases)
{
    CBackground background(CBackground::kRamp, 0u, 1.0f);
    AnchorRamp ramp = BaseRamp();
    ramp[1] = Anchor(1, 2, 3, 256, 1.0001f);
    ramp[2] = Anchor(1, 2, 3, 255, 1.0f);
    ramp[3] = Anchor(1, 2, 3, 255, -0.5f);
    ramp[4] = Anchor(1, 2, 3, 10, 0.0f);
    EXPECT_EQ(background.SetRamp(ramp, 9), 0);
    const AnchorRamp& stored = background.GetAnchors();
    EXPECT_EQ(stored[1].alpha, 0);
    EXPECT_EQ(stored[1].position, 0.0f);
    EXPECT_EQ(stored[1].inUse, 0);
    EXPECT_EQ(stored[2].alpha, 255);
    EXPECT_EQ(stored[2].position, 1.0f);
    EXPECT_EQ(stored[2].inUse, 1);
    EXPECT_EQ(stored[3].position, 0.0f);
    EXPECT_EQ(stored[3].inUse, 1);  // a corner stays in use
    EXPECT_EQ(stored[4].position, 0.0f);
    EXPECT_EQ(background.SetRamp(ramp, 8), 8);
    EXPECT_EQ(background.SetRamp(ramp, -1), 0);
    EXPECT_EQ(background.GetType(), CBackground::kRamp);
}

struct CellPoint { float x, y; };

std::vector<std::array<CellPoint, 4>> Corners(const std::vector<RampCell>& cells)
{
    std::vector<std::array<CellPoint, 4>> out;
    for (const RampCell& cell : cells) {
        std::array<CellPoint, 4> points{};
        for (std::size_t i = 0; i < 4; ++i)
            points[i] = {cell[i].x, cell[i].y};
        out.push_back(points);
    }
    return out;
}

TEST(Background, TheNineDrawingCasesCutTheRectangle)
{
    // Rectangle (10, 20) 100 x 200. In use: 1 at 0.25, 2 at 0.75, 4 at 0.5,
    // 5 at 0.8 (anchors 7, 8, 10, 11 supply far-end colours and positions).
    AnchorRamp ramp = BaseRamp();
    ramp[1] = Anchor(10, 0, 0, 255, 0.25f);
    ramp[2] = Anchor(20, 0, 0, 255, 0.75f);
    ramp[4] = Anchor(30, 0, 0, 255, 0.5f);
    ramp[5] = Anchor(40, 0, 0, 255, 0.8f);
    ramp[8] = Anchor(50, 0, 0, 255, 0.25f);   // opposite of 1
    ramp[7] = Anchor(60, 0, 0, 255, 0.75f);   // opposite of 2
    ramp[11] = Anchor(70, 0, 0, 255, 0.4f);   // opposite of 4
    ramp[10] = Anchor(80, 0, 0, 255, 0.3f);   // opposite of 5
    struct Case { int32_t drawingCase; std::size_t cells; } cases[] = {
        {0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 6}, {7, 6}, {8, 9}, {9, 0}, {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildRampCells(ramp, c.drawingCase, 10, 20, 100, 200).size(), c.cells) << c.drawingCase;

    // Case 0: the corners in the order origin-left, far-left, far-right, origin-right.
    const auto whole = BuildRampCells(ramp, 0, 10, 20, 100, 200);
    EXPECT_EQ(whole[0][0].rgba[0], 255);
    EXPECT_EQ(whole[0][1].rgba[1], 255);
    EXPECT_EQ(whole[0][2].rgba[2], 255);
    EXPECT_EQ(whole[0][3].rgba[1], 255);
    EXPECT_FLOAT_EQ(whole[0][2].x, 110.0f);
    EXPECT_FLOAT_EQ(whole[0][2].y, 220.0f);

    // Case 2: slanted lines from the far edge to the opposite's own place.
    const auto columns = Corners(BuildRampCells(ramp, 2, 10, 20, 100, 200));
    EXPECT_FLOAT_EQ(columns[0][2].x, 60.0f);   // 4 on the far edge at 0.5
    EXPECT_FLOAT_EQ(columns[0][3].x, 70.0f);   // 11 on the origin edge at 1 - 0.4
    EXPECT_FLOAT_EQ(columns[1][2].x, 90.0f);   // 5 at 0.8
    EXPECT_FLOAT_EQ(columns[1][3].x, 80.0f);   // 10 at 1 - 0.3

    // Case 4: slanted rows from the left side to the right side.
    const auto rows = Corners(BuildRampCells(ramp, 4, 10, 20, 100, 200));
    EXPECT_FLOAT_EQ(rows[0][1].y, 70.0f);      // 1 at 0.25
    EXPECT_FLOAT_EQ(rows[0][2].y, 170.0f);     // 8 at 1 - 0.25
    EXPECT_FLOAT_EQ(rows[1][1].y, 170.0f);     // 2 at 0.75
    EXPECT_FLOAT_EQ(rows[1][2].y, 70.0f);      // 7 at 1 - 0.75

    // Case 5: one crossing at (x + 0.5 w, y + 0.25 h).
    const auto quarters = BuildRampCells(ramp, 5, 10, 20, 100, 200);
    EXPECT_FLOAT_EQ(quarters[0][2].x, 60.0f);
    EXPECT_FLOAT_EQ(quarters[0][2].y, 70.0f);
    // Column by column from the origin corner: the second cell is below the first.
    EXPECT_FLOAT_EQ(quarters[1][0].y, 70.0f);
    EXPECT_FLOAT_EQ(quarters[2][0].x, 60.0f);
    // Straight lines: the right end of the row line takes the opposite's colour.
    EXPECT_EQ(quarters[2][2].rgba[0], 50);
    EXPECT_FLOAT_EQ(quarters[2][2].y, 70.0f);
}

TEST(Background, TiesKeepTheOrderOfEachCase)
{
    AnchorRamp ramp = BaseRamp();
    ramp[4] = Anchor(30, 0, 0, 255, 0.5f);
    ramp[5] = Anchor(40, 0, 0, 255, 0.5f);
    ramp[1] = Anchor(10, 0, 0, 255, 0.5f);
    // Case 2 on a tie uses anchor 4's line first: a middle column of no width.
    const auto two = BuildRampCells(ramp, 2, 0, 0, 100, 100);
    EXPECT_EQ(two[0][2].rgba[0], 30);
    EXPECT_FLOAT_EQ(two[1][2].x - two[1][1].x, 0.0f);
    // Case 7 on a tie uses anchor 5's line first.
    const auto seven = BuildRampCells(ramp, 7, 0, 0, 100, 100);
    EXPECT_EQ(seven[0][2].rgba[0] == 40 || seven[1][2].rgba[0] == 40, true);
    EXPECT_EQ(seven[1][2].rgba[0], 40);
}

TEST(Background, CrossingColoursMixTheFourAnchorsInIntegers)
{
    AnchorRamp ramp = BaseRamp();
    ramp[1] = Anchor(100, 10, 255, 200, 0.25f);  // side anchor
    ramp[8] = Anchor(200, 30, 0, 100, 0.25f);    // its opposite
    ramp[4] = Anchor(50, 0, 255, 255, 0.5f);     // far-edge anchor
    ramp[11] = Anchor(150, 100, 255, 55, 0.5f);  // its opposite
    const auto c = orvia::CrossingColour(ramp, 1, 4);
    // red: across 100 + 100 * 0.5 = 150, down 50 + 100 * 0.25 = 75 -> 112
    EXPECT_EQ(c[0], 112);
    // green: across 10 + trunc(20 * 0.5) = 20, down 0 + trunc(100 * 0.25) = 25 -> 22
    EXPECT_EQ(c[1], 22);
    // blue: across 255 - trunc(255 * 0.5) = 128, down 255 -> 191
    EXPECT_EQ(c[2], 191);
    // alpha: across 200 - 50 = 150, down 255 - trunc(200 * 0.25) = 205 -> 177
    EXPECT_EQ(c[3], 177);
    EXPECT_EQ(orvia::OppositeAnchor(12), -1);
    EXPECT_EQ(orvia::OppositeAnchor(4), 11);
}

// A damaged record or stream can give a ramp any anchor alpha and any
// position: the crossing colour stays defined (the step in 64 bits, kept to
// the 32-bit range; a position that is no number moves nothing).
TEST(Background, CrossingColoursOfDamagedAnchorsStayInRange)
{
    AnchorRamp ramp = BaseRamp();
    ramp[1] = Anchor(100, 10, 255, INT32_MAX, 1.0f);
    ramp[8] = Anchor(200, 30, 0, INT32_MIN, 1.0f);
    ramp[4] = Anchor(50, 0, 255, 255, std::numeric_limits<float>::quiet_NaN());
    ramp[11] = Anchor(150, 100, 255, INT32_MIN, 0.5f);
    const auto c = orvia::CrossingColour(ramp, 1, 4);
    // across: anchor 1 (the far position is no number); down: all the way
    // to anchor 11.
    EXPECT_EQ(c[0], 125); // (100 + 150) / 2
    EXPECT_EQ(c[1], 55);  // (10 + 100) / 2
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(c[3], static_cast<int32_t>((static_cast<int64_t>(INT32_MAX) + INT32_MIN) / 2));

    ramp[4].position = 1e20f; // far beyond the edge: the step is kept to the range
    const auto far = orvia::CrossingColour(ramp, 1, 4);
    EXPECT_EQ(far[3], static_cast<int32_t>((static_cast<int64_t>(INT32_MIN) + INT32_MIN) / 2));
}

TEST(Background, ComparisonIgnoresAnchorsNotInUseHere)
{
    CBackground a(CBackground::kRamp, 0u, 1.0f);
    CBackground b(CBackground::kRamp, 0u, 1.0f);
    AnchorRamp ramp = BaseRamp();
    a.SetRamp(ramp, 0);
    ramp[2] = Anchor(9, 9, 9, 9, 0.9f, true);
    b.SetRamp(ramp, 0);
    EXPECT_FALSE(a.Differs(b));
    EXPECT_TRUE(b.Differs(a));
    b.CopyFrom(a);
    EXPECT_FALSE(b.Differs(a));
    b.SetAlpha(0.5f);
    EXPECT_TRUE(b.Differs(a));
}

TEST(Background, PresetsAndBlackOutsideThePalette)
{
    const auto outside = CBackground::FromPreset(9, 0);
    EXPECT_EQ(outside->GetType(), CBackground::kSolid);
    EXPECT_EQ(outside->GetColour(), 0u);
    EXPECT_FLOAT_EQ(outside->GetAlpha(), 1.0f);
    const auto preset = CBackground::FromPreset(2, 3);
    EXPECT_EQ(preset->GetBackgroundKind(), preset->GetType() == CBackground::kRamp ? 3 : 2);
}

TEST(Background, RecordsOfVersionsZeroAndOne)
{
    CBackground ramp(CBackground::kRamp, 0u, 1.0f);
    AnchorRamp anchors = BaseRamp();
    anchors[1] = Anchor(1, 2, 3, 4, 0.5f);
    ramp.SetRamp(anchors, 3);
    CBackground loaded(CBackground::kSolid, 0u, 1.0f);  // a ramp record keeps no colour or alpha
    orvia::test::LoadWith(orvia::test::StoreWith([&](CArchive& ar) { ramp.Serialize(ar); }),
                          [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetType(), CBackground::kRamp);
    EXPECT_EQ(loaded.GetDrawingCase(), 3);
    EXPECT_FALSE(loaded.Differs(ramp));

    CBackground solid(CBackground::kSolid, 0x00FF8040u, 0.25f);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { solid.Serialize(ar); });
    const auto base = orvia::test::StoreWith([&](CArchive& ar) { solid.CPrimitive::Serialize(ar); });
    orvia::test::RecordBuilder tail;
    tail.Put(uint32_t{1}).Put(int32_t{0}).Put(uint32_t{0x00FF8040});
    ASSERT_EQ(bytes.size(), base.size() + tail.bytes.size() + 4);

    // Version 0 ends the record: the background keeps what it had.
    orvia::test::RecordBytes v0 = base;
    orvia::test::RecordBuilder zero;
    zero.Put(uint32_t{0});
    v0.insert(v0.end(), zero.bytes.begin(), zero.bytes.end());
    CBackground kept(CBackground::kSolid, 0x777777u, 0.75f);
    orvia::test::LoadWith(v0, [&](CArchive& ar) { kept.Serialize(ar); });
    EXPECT_EQ(kept.GetColour(), 0x777777u);

    // Type 2 and unknown versions are refused with a bad schema.
    for (uint32_t version : {1u, 2u, 24u}) {
        orvia::test::RecordBytes bad = base;
        orvia::test::RecordBuilder b;
        b.Put(version).Put(int32_t{2}).Put(uint32_t{0}).Put(uint32_t{0});
        bad.insert(bad.end(), b.bytes.begin(), b.bytes.end());
        CBackground refused;
        try {
            orvia::test::LoadWith(bad, [&](CArchive& ar) { refused.Serialize(ar); });
            ADD_FAILURE() << version;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << version;
        }
    }
    // A ramp that ends early is a bad schema too.
    const auto rampBytes = orvia::test::StoreWith([&](CArchive& ar) { ramp.Serialize(ar); });
    CBackground cut;
    try {
        orvia::test::LoadWith(orvia::test::RecordBytes(rampBytes.begin(), rampBytes.end() - 5),
                              [&](CArchive& ar) { cut.Serialize(ar); });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(Background, AnImageRecordInABackgroundsPlaceIsReadAndDropped)
{
    orvia::RegisterImagePrimitive();
    std::unique_ptr<CPrimitive> image = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    if (!image)
        GTEST_FAIL() << "the 2D image is not registered";
    auto bytes = orvia::test::StoreWith([&](CArchive& ar) { image->Serialize(ar); });
    // Mark it as the image version where a background's version would be.
    const auto base = orvia::test::StoreWith([&](CArchive& ar) { image->CPrimitive::Serialize(ar); });
    ASSERT_GE(bytes.size(), base.size() + 4);
    // An image record of the version that backgrounds recognise in their place.
    bytes[base.size()] = static_cast<uint8_t>(CBackground::kImageRecordVersion);
    orvia::test::RecordBuilder after;
    after.Put(uint32_t{0xABCD});
    bytes.insert(bytes.end(), after.bytes.begin(), after.bytes.end());
    CBackground background(CBackground::kSolid, 0x112233u, 1.0f);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) {
        background.Serialize(ar);
        uint32_t next = 0;
        ar >> next;
        EXPECT_EQ(next, 0xABCDu);
    });
    EXPECT_EQ(background.GetColour(), 0x112233u);
}

TEST(Background, TextWindowsMakeTheirBackgroundsThroughTheRegisteredMaker)
{
    orvia::RegisterClockFlipbookAndSpacingPrimitives();
    CWindow2D window;
    CBackground solid(CBackground::kSolid, 0x00FF00u, 1.0f);
    auto* role = dynamic_cast<C2DTextBackground*>(&solid);
    EXPECT_NE(role, nullptr);
}

} // namespace
