// The palette set: drawing cases, presets, look-ups and its record.

#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

AnchorRamp RampWith(std::initializer_list<int> inUse)
{
    AnchorRamp ramp{};
    for (int corner : {0, 3, 6, 9})
        ramp[static_cast<size_t>(corner)].inUse = 1;
    for (int i : inUse)
        ramp[static_cast<size_t>(i)].inUse = 1;
    return ramp;
}

std::vector<uint8_t> Store(ROVUColorGradient& palettes)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    palettes.Serialize(ar);
    ar.Close();
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

TEST(Engine2DColorGradient, DrawingCaseCountsSideAndFarEdgeAnchors)
{
    struct Case
    {
        std::initializer_list<int> anchors;
        DrawingCasesDef expected;
    };
    const Case cases[] = {
        {{}, kDrawCorners},
        {{7, 8, 10, 11}, kDrawCorners},   // far-side anchors alone split nothing
        {{4}, kDrawOneColumnSplit},
        {{5}, kDrawOneColumnSplit},
        {{4, 5}, kDrawTwoColumnSplits},
        {{2}, kDrawOneRowSplit},
        {{1, 2}, kDrawTwoRowSplits},
        {{1, 4}, kDrawOneRowOneColumn},
        {{1, 2, 5}, kDrawTwoRowsOneColumn},
        {{2, 4, 5}, kDrawOneRowTwoColumns},
        {{1, 2, 4, 5}, kDrawTwoRowsTwoColumns},
    };
    for (const Case& c : cases) {
        const AnchorRamp ramp = RampWith(c.anchors);
        EXPECT_EQ(ROVUColorGradient::DrawingCase(ramp.data()), c.expected);
    }
    EXPECT_EQ(ROVUColorGradient::DrawingCase(nullptr), kDrawCorners);
}

TEST(Engine2DColorGradient, PresetsAreSevenRowsOfSixteen)
{
    ROVUColorGradient palettes;
    for (int p = 0; p < ROVUColorGradient::kPalettes; ++p) {
        for (int e = 0; e < ROVUColorGradient::kEntries; ++e) {
            const ROVUColorGradient::Entry* entry = palettes.GetEntry(p, e);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->solid != 0, p < 2 || e == ROVUColorGradient::kSpareEntry) << p << "," << e;
            EXPECT_EQ(entry->drawingCase, ROVUColorGradient::DrawingCase(entry->anchors.data()));
        }
    }
    EXPECT_EQ(palettes.GetEntry(7, 0), nullptr);
    EXPECT_EQ(palettes.GetEntry(0, 17), nullptr);
    EXPECT_EQ(palettes.GetEntry(0, 7)->color, 0u);                 // black
    EXPECT_EQ(palettes.GetEntry(0, 8)->color, 0xFFFFFFu);          // white
    EXPECT_EQ(palettes.GetEntry(4, 3)->drawingCase, kDrawOneRowSplit);
    EXPECT_EQ(palettes.GetEntry(6, 0)->anchors[3].alpha, 0);      // fades out at the far edge
}

TEST(Engine2DColorGradient, FindsColoursAndRampsAndDropsBitmaps)
{
    ROVUColorGradient palettes;
    EXPECT_EQ(palettes.FindColorIndex(0, 0xFFFFFF), 8);
    EXPECT_EQ(palettes.FindColorIndex(0, 0xFF123456), -1);
    ASSERT_TRUE(palettes.SetPaletteEntryColor(0, ROVUColorGradient::kSpareEntry, 0x123456, 90));
    EXPECT_EQ(palettes.FindColorIndex(0, 0x123456), ROVUColorGradient::kSpareEntry);
    EXPECT_EQ(palettes.GetEntry(0, 16)->alpha, 90);
    const AnchorRamp& diagonal = palettes.GetEntry(5, 4)->anchors;
    EXPECT_EQ(palettes.FindIdenticalAnchors(5, diagonal.data()), 4);
    EXPECT_EQ(palettes.FindIdenticalAnchors(2, diagonal.data()), -1);
    AnchorRamp copy{};
    ASSERT_TRUE(palettes.CopyAnchor(5, 4, copy.data()));
    EXPECT_TRUE(SameRamp(copy.data(), diagonal.data()));

    auto bitmap = std::make_shared<int>(1);
    palettes.SetEntryBitmap(5, 4, bitmap);
    palettes.SetEntryBitmap(2, 0, bitmap);
    EXPECT_EQ(palettes.SearchAndResetDib(5, diagonal.data()), 1);
    EXPECT_EQ(palettes.GetEntry(5, 4)->bitmap, nullptr);
    EXPECT_NE(palettes.GetEntry(2, 0)->bitmap, nullptr);
    palettes.ResetAllDibs();
    EXPECT_EQ(palettes.GetEntry(2, 0)->bitmap, nullptr);
}

TEST(Engine2DColorGradient, RecordRoundTripsAndRefusesDamage)
{
    ROVUColorGradient palettes;
    palettes.SetPaletteEntryColor(1, 3, 0x010203, 77);
    const std::vector<uint8_t> bytes = Store(palettes);
    EXPECT_EQ(bytes.size(), 4u + 7u * 17u * (1 + 4 + 4 + 4 + 4 + 192));

    ROVUColorGradient read;
    read.ResetToPresets();
    {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
    }
    EXPECT_EQ(read.GetEntry(1, 3)->alpha, 77);
    EXPECT_EQ(Store(read), bytes);

    // A cut record raises endOfFile and leaves the set as it was.
    ROVUColorGradient untouched;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 1000);
    CMemFile shortFile(std::span<const uint8_t>(cut.data(), cut.size()));
    CArchive shortAr(&shortFile, CArchive::load);
    try {
        untouched.Serialize(shortAr);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(untouched.GetEntry(0, 0)->color, ROVUColorGradient().GetEntry(0, 0)->color);

    // A drawing case out of range is refused.
    std::vector<uint8_t> bad = bytes;
    bad[4 + 1 + 4 + 4 + 4] = 9;
    CMemFile badFile(std::span<const uint8_t>(bad.data(), bad.size()));
    CArchive badAr(&badFile, CArchive::load);
    try {
        untouched.Serialize(badAr);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

} // namespace
