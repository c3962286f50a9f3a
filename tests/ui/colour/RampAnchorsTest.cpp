// The colour picker's ramp anchors: pairs, drawing cases, the right-click
// strips, dragging, and the preview's cells.

#include "ui/colour/RampAnchors.h"
#include "ui/colour/RampCells.h"

#include <gtest/gtest.h>

namespace {

using orvia::ui::CRampAnchors;

// A ramp rectangle of 150 x 100 pixels at (60, 107).
const CRampAnchors::Frame kRampFrame{60, 107, 210, 207};

// A right-click at `point`: the pair it gives, added tied in `colour`; the
// anchor made current, or -1 when nothing was added.
int AddAtClick(CRampAnchors& anchors, const QPoint& point, uint32_t colour, int32_t alpha)
{
    const CRampAnchors::ClickPair pair = anchors.PairAtClick(point, kRampFrame);
    if (pair.first < 0)
        return -1;
    anchors.AddPair(pair.first, pair.position, colour, alpha, true, colour, alpha, true);
    return pair.current;
}

TEST(RampAnchors, CornersStartLitAndBuddiesFaceEachOther)
{
    const CRampAnchors anchors;
    for (int corner : {0, 3, 6, 9})
        EXPECT_TRUE(anchors.Exists(corner)) << corner;
    EXPECT_EQ(anchors.At(0).colour, 0xFEFEFEu);
    EXPECT_EQ(anchors.At(9).colour, 0xFEFEFEu);
    EXPECT_EQ(anchors.At(3).colour, 0u);
    EXPECT_EQ(anchors.At(6).alpha, 255);
    EXPECT_FALSE(anchors.Exists(1));
    EXPECT_EQ(anchors.DrawingCase(), kDrawCorners);
    const int buddies[CRampAnchors::kCount] = {9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};
    for (int i = 0; i < CRampAnchors::kCount; ++i)
        EXPECT_EQ(CRampAnchors::Buddy(i), buddies[i]) << i;
    EXPECT_EQ(CRampAnchors::Buddy(12), -1);
}

struct CaseRow
{
    bool one, two, four, five;
    DrawingCasesDef expected;
};

TEST(RampAnchors, TheDrawingCaseCountsHorizontalAndVerticalLines)
{
    const CaseRow rows[] = {
        {false, false, false, false, kDrawCorners},   {false, false, true, false, kDrawOneColumnSplit},
        {false, false, true, true, kDrawTwoColumnSplits}, {true, false, false, false, kDrawOneRowSplit},
        {true, true, false, false, kDrawTwoRowSplits},    {true, false, true, false, kDrawOneRowOneColumn},
        {true, true, false, true, kDrawTwoRowsOneColumn}, {false, true, true, true, kDrawOneRowTwoColumns},
        {true, true, true, true, kDrawTwoRowsTwoColumns},
    };
    for (const CaseRow& row : rows) {
        CRampAnchors anchors;
        if (row.one)
            anchors.AddPair(1, 0.3f, 0, 255, false, 0, 255, false);
        if (row.two)
            anchors.AddPair(2, 0.6f, 0, 255, false, 0, 255, false);
        if (row.four)
            anchors.AddPair(4, 0.3f, 0, 255, false, 0, 255, false);
        if (row.five)
            anchors.AddPair(5, 0.6f, 0, 255, false, 0, 255, false);
        EXPECT_EQ(anchors.DrawingCase(), row.expected);
    }
}

TEST(RampAnchors, RemovingOneAnchorRemovesItsPairAndTheLine)
{
    CRampAnchors anchors;
    anchors.AddPair(1, 0.25f, 0xFF, 255, true, 0xFF, 255, true);
    EXPECT_FLOAT_EQ(anchors.At(8).position, 0.75f) << "the buddy sits at 1 - position";
    EXPECT_EQ(anchors.DrawingCase(), kDrawOneRowSplit);
    EXPECT_TRUE(anchors.RemovePair(8));
    EXPECT_FALSE(anchors.Exists(1));
    EXPECT_FALSE(anchors.Exists(8));
    EXPECT_EQ(anchors.DrawingCase(), kDrawCorners);
    EXPECT_FALSE(anchors.RemovePair(0)) << "corners stay";
}

TEST(RampAnchors, ARightClickInAStripAddsATiedLineUnlessOneIsNear)
{
    CRampAnchors anchors;
    // Outside every strip: nothing.
    EXPECT_EQ(AddAtClick(anchors, {100, 150}, 0x00FF00, 200), -1);
    // The left strip at 40 % of the height: the pair (1, 8), current 1.
    EXPECT_EQ(AddAtClick(anchors, {50, 147}, 0x00FF00, 200), 1);
    EXPECT_FLOAT_EQ(anchors.At(1).position, 0.4f);
    EXPECT_TRUE(anchors.At(1).tied);
    EXPECT_TRUE(anchors.At(8).tied);
    EXPECT_EQ(anchors.At(8).colour, 0x00FF00u);
    EXPECT_EQ(anchors.At(8).alpha, 200);
    // Within 0.01 of that line, on its own side or the right one: nothing.
    EXPECT_EQ(AddAtClick(anchors, {50, 147}, 0, 255), -1);
    EXPECT_EQ(AddAtClick(anchors, {218, 147}, 0, 255), -1);
    // Further down on the right: the second pair (2, 7), current 7.
    EXPECT_EQ(AddAtClick(anchors, {218, 187}, 0, 255), 7);
    EXPECT_FLOAT_EQ(anchors.At(2).position, 0.8f);
    // Two lines on the side: nothing more.
    EXPECT_EQ(AddAtClick(anchors, {50, 167}, 0, 255), -1);
    // The top strip takes (4, 11) with 11 current; the bottom then (5, 10).
    EXPECT_EQ(AddAtClick(anchors, {120, 95}, 0, 255), 11);
    EXPECT_FLOAT_EQ(anchors.At(4).position, 0.4f);
    EXPECT_EQ(AddAtClick(anchors, {180, 215}, 0, 255), 5);
    EXPECT_EQ(anchors.DrawingCase(), kDrawTwoRowsTwoColumns);
}

TEST(RampAnchors, AnchorWindowsSitOutsideTheRampAndBuddiesMoveTogether)
{
    CRampAnchors anchors;
    EXPECT_EQ(anchors.WindowTopLeft(0, kRampFrame), QPoint(44, 91));
    EXPECT_EQ(anchors.WindowTopLeft(6, kRampFrame), QPoint(214, 211));
    anchors.AddPair(2, 0.5f, 0, 255, false, 0, 255, false);
    EXPECT_EQ(anchors.WindowTopLeft(2, kRampFrame), QPoint(44, 151));
    EXPECT_EQ(anchors.WindowTopLeft(7, kRampFrame), QPoint(214, 151)) << "the buddy's top";

    // Dragging 7 down by 10 pixels moves 2 by the same pixels.
    ASSERT_TRUE(anchors.Drag(7, 10, kRampFrame));
    EXPECT_EQ(anchors.WindowTopLeft(7, kRampFrame).y(), 161);
    EXPECT_EQ(anchors.WindowTopLeft(2, kRampFrame).y(), 161);
    EXPECT_FLOAT_EQ(anchors.At(2).position, 0.6f);
    EXPECT_FLOAT_EQ(anchors.At(7).position + anchors.At(2).position, 1.0f);
    // A drag stops at the strip's end; corners do not move.
    anchors.Drag(2, 500, kRampFrame);
    EXPECT_LE(anchors.At(2).position, 0.9f);
    EXPECT_FALSE(anchors.Drag(0, 5, kRampFrame));
}

TEST(RampAnchors, TyingInvertsBothTiesAndTheBuddyTakesTheColour)
{
    CRampAnchors anchors;
    anchors.AddPair(4, 0.5f, 0x0000FF, 128, true, 0x00FF00, 255, false);
    anchors.ToggleTie(4);
    EXPECT_FALSE(anchors.At(4).tied);
    EXPECT_TRUE(anchors.At(11).tied);
    EXPECT_EQ(anchors.At(11).colour, 0x0000FFu);
    EXPECT_EQ(anchors.At(11).alpha, 128);
    // A colour given to the tied one goes to its buddy too.
    anchors.SetColour(11, 0x123456);
    EXPECT_EQ(anchors.At(4).colour, 0x123456u);
    anchors.SetColour(4, 0xABCDEF);
    EXPECT_EQ(anchors.At(11).colour, 0x123456u) << "an untied anchor keeps its buddy as it is";
}

TEST(RampAnchors, RecordsLoadOnlyWholePairsAndHoldDamagedPositions)
{
    CRampAnchors anchors;
    AnchorRamp records = anchors.ToRecords();
    records[1].inUse = 1;
    records[1].position = 0.2f;
    records[8].inUse = 1;
    records[5].inUse = 1; // its buddy 10 is off: no line
    records[0].SetColor(0x0000FF);
    records[2].inUse = 1;
    records[2].position = 5.0f; // damaged: beyond the side
    records[7].inUse = 1;
    anchors.LoadRecords(records);
    EXPECT_FLOAT_EQ(anchors.At(2).position, 1.0f);
    EXPECT_FLOAT_EQ(anchors.At(7).position, 0.0f);
    EXPECT_TRUE(anchors.Exists(1));
    EXPECT_FALSE(anchors.Exists(5));
    EXPECT_EQ(anchors.At(0).colour, 0x0000FFu);
    EXPECT_FLOAT_EQ(anchors.At(8).position, 0.8f);
}

TEST(RampCells, OneCellPerAreaBetweenTheLinesInPositionOrder)
{
    CRampAnchors anchors;
    EXPECT_EQ(orvia::ui::RampPreviewCells(anchors.ToRecords()).size(), 1u);
    // Anchor 2 above anchor 1: the rows still run downwards.
    anchors.AddPair(1, 0.75f, 0xFF0000, 255, false, 0xFF0000, 255, false);
    anchors.AddPair(2, 0.25f, 0x00FF00, 255, false, 0x00FF00, 255, false);
    const std::vector<orvia::ui::RampCell> rows = orvia::ui::RampPreviewCells(anchors.ToRecords());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[0][1].y, 0.5f) << "the upper line, anchor 2";
    EXPECT_EQ(rows[0][1].rgba[1], 255);
    EXPECT_FLOAT_EQ(rows[1][1].y, -0.5f);
    EXPECT_EQ(rows[1][1].rgba[2], 255);
    // With a column the crossing mixes both lines' colours.
    anchors.AddPair(4, 0.5f, 0xFF0000, 255, false, 0xFF0000, 255, false);
    const std::vector<orvia::ui::RampCell> grid = orvia::ui::RampPreviewCells(anchors.ToRecords());
    ASSERT_EQ(grid.size(), 6u);
    const orvia::ui::RampVertex crossing = grid[0][2]; // bottom-right of the top-left cell
    EXPECT_FLOAT_EQ(crossing.x, 0.0f);
    EXPECT_EQ(crossing.rgba[1], (255 + 0) / 2) << "green along the row, none along the column";
    EXPECT_EQ(crossing.rgba[2], (0 + 255) / 2) << "blue along the column";
    EXPECT_EQ(crossing.rgba[3], 255);
}

} // namespace
