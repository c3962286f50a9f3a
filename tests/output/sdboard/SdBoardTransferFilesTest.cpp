// The transfer files an SD board scrolls a crawl or a roll from, byte for
// byte: the window's place on the board raster, glyphs shared and written
// once, placements and row records, the pause file and the scroll rate.

#include "output/sdboard/transfer/CrawlRollTransfer.h"
#include "output/ports/MainStatusLine.h"
#include "output/sdboard/transfer/TransferFileWriter.h"
#include "output/sdboard/transfer/TransferGeometry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sd_board_transfer_files_test {

using orvia::CCrawlRollTransfer;
using orvia::CTransferFileWriter;
using orvia::CTransferGeometry;
using orvia::TransferElement;
using orvia::TransferGeometryInput;
using orvia::TransferGlyph;
using orvia::TransferPauses;

std::vector<uint32_t> ReadWords(const std::string& path)
{
    std::vector<uint32_t> words;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return words;
    unsigned char b[4];
    while (std::fread(b, 1, 4, file) == 4)
        words.push_back(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    std::fclose(file);
    return words;
}

// One transfer's three files in a folder of their own.
struct Transfer
{
    explicit Transfer(double scale = 1.0, int32_t origin = 0) : writer(scale, origin)
    {
        EXPECT_TRUE(writer.Open({dir.file("g"), dir.file("i"), dir.file("l")}));
    }
    std::vector<uint32_t> Glyphs() const { return ReadWords(dir.file("g")); }
    std::vector<uint32_t> Index() const { return ReadWords(dir.file("i")); }
    std::vector<uint32_t> Layout() const { return ReadWords(dir.file("l")); }
    orvia::test::TempDir dir;
    CTransferFileWriter writer;
};

// A character of `code` in font 3 at x, with a 2 x 1 glyph; counts the glyphs made.
TransferElement Character(uint32_t code, int32_t x, bool edge, int* made)
{
    TransferElement element;
    element.key = code | (edge ? CTransferFileWriter::kEdgeBit : 0u);
    element.edge = edge;
    element.font = 3;
    element.style = 0;
    element.row = 1;
    element.top = 10;
    element.height = 20;
    element.width = 12;
    element.x = x;
    element.y = 30;
    element.makeGlyph = [made] {
        ++*made;
        return TransferGlyph{1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    };
    return element;
}

TEST(SdBoardTransferFiles, AWindowWithoutElementsHasOnlyItsPlace)
{
    Transfer transfer;
    transfer.writer.WritePlace({16, 400, 680, 80});
    ASSERT_TRUE(transfer.writer.Finish());
    EXPECT_EQ(transfer.Layout(), (std::vector<uint32_t>{1, 16, 400, 680, 80}));
    EXPECT_EQ(transfer.Glyphs(), std::vector<uint32_t>{1});
    EXPECT_EQ(transfer.Index(), std::vector<uint32_t>{1});
}

TEST(SdBoardTransferFiles, OneCharacterTenTimesIsOneGlyphAndTenPlacements)
{
    Transfer transfer(2.0, 5);
    transfer.writer.WritePlace({0, 0, 720, 100});
    int made = 0;
    for (int32_t i = 0; i < 10; ++i)
        transfer.writer.Place(Character('A', i * 10, false, &made));
    ASSERT_TRUE(transfer.writer.Finish());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(transfer.Index(), (std::vector<uint32_t>{1, 4}));
    const std::vector<uint32_t> glyphs = transfer.Glyphs();
    ASSERT_EQ(glyphs.size(), 1u + 2u + 2u);
    EXPECT_EQ(glyphs[1], 1u) << "height";
    EXPECT_EQ(glyphs[2], 2u) << "width";
    const std::vector<uint32_t> layout = transfer.Layout();
    ASSERT_EQ(layout.size(), 5u + 3u + 10u * 3u);
    EXPECT_EQ(layout[5], 10u) << "row top";
    EXPECT_EQ(layout[6], 20u) << "row height";
    EXPECT_EQ(layout[7], 10u) << "placements";
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(layout[8 + i * 3], 0u) << "the one glyph id";
        EXPECT_EQ(layout[9 + i * 3], i * 20 + 5) << "x scaled, then moved by the origin";
        EXPECT_EQ(layout[10 + i * 3], 30u) << "y as the text engine gives it";
    }
}

TEST(SdBoardTransferFiles, ALeftEdgeFontMakesANewGlyphWhosePlacementsCarryBit31)
{
    Transfer transfer;
    transfer.writer.WritePlace({0, 0, 720, 100});
    int made = 0;
    transfer.writer.Place(Character('A', 0, false, &made));
    transfer.writer.Place(Character('A', 20, true, &made));
    transfer.writer.Place(Character('A', 40, true, &made));
    ASSERT_TRUE(transfer.writer.Finish());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(transfer.Index(), (std::vector<uint32_t>{1, 4, 4 + 8 + 8}));
    const std::vector<uint32_t> layout = transfer.Layout();
    ASSERT_EQ(layout.size(), 5u + 3u + 9u);
    EXPECT_EQ(layout[8], 0u);
    EXPECT_EQ(layout[11], 1u | 0x80000000u);
    EXPECT_EQ(layout[14], 1u | 0x80000000u);
}

TEST(SdBoardTransferFiles, EachRowGetsItsRecordWithItsLeastTopAndGreatestHeight)
{
    Transfer transfer;
    transfer.writer.WritePlace({0, 0, 720, 100});
    int made = 0;
    TransferElement first = Character('A', 0, false, &made);
    TransferElement taller = Character('B', 10, false, &made);
    taller.top = 4;
    taller.height = 26;
    TransferElement next = Character('A', 0, false, &made);
    next.row = 2;
    next.top = 40;
    for (const TransferElement& element : {first, taller, next})
        transfer.writer.Place(element);
    ASSERT_TRUE(transfer.writer.Finish());
    const std::vector<uint32_t> layout = transfer.Layout();
    ASSERT_EQ(layout.size(), 5u + 3u + 6u + 3u + 3u);
    EXPECT_EQ(layout[5], 4u);
    EXPECT_EQ(layout[6], 26u);
    EXPECT_EQ(layout[7], 2u);
    EXPECT_EQ(layout[14], 40u);
    EXPECT_EQ(layout[15], 20u);
    EXPECT_EQ(layout[16], 1u);
}

TEST(SdBoardTransferFiles, AGlyphWithoutPixelsOfItsOwnIsWrittenClearAtItsSize)
{
    Transfer transfer;
    transfer.writer.WritePlace({0, 0, 720, 100});
    int made = 0;
    TransferElement bad = Character('.', 0, false, &made);
    bad.makeGlyph = [] { return TransferGlyph{3, 1, {}}; };
    TransferElement none = Character(' ', 0, false, &made);
    none.makeGlyph = [] { return TransferGlyph{}; };
    transfer.writer.Place(bad);
    transfer.writer.Place(none);
    transfer.writer.Place(Character('A', 0, false, &made));
    ASSERT_TRUE(transfer.writer.Finish());
    EXPECT_EQ(transfer.Index(), (std::vector<uint32_t>{1, 4, 4 + 8 + 12, 4 + 8 + 12 + 8}));
    EXPECT_EQ(transfer.Glyphs(), (std::vector<uint32_t>{1, 3, 1, 0, 0, 0, 0, 0, 1, 2, 0x04030201, 0x08070605}));
}

TEST(SdBoardTransferFiles, AOnePixelGlyphCannotBeScaledAndIsClearAtItsHeaderSize)
{
    const uint32_t opaqueWhite = 0xFFFFFFFFu;
    const std::vector<uint32_t> thin(4, opaqueWhite);
    const TransferGlyph narrow = CCrawlRollTransfer::ScaleGlyph(thin.data(), 1, 4, 1.0);
    EXPECT_EQ(narrow.height, 4);
    EXPECT_EQ(narrow.width, 1);
    EXPECT_TRUE(narrow.rgba.empty()) << "written clear by the writer";
    const std::vector<uint32_t> wide(4 * 4, 0x80FF0000u); // blue 0, green 0, red 255, alpha 128
    const TransferGlyph scaled = CCrawlRollTransfer::ScaleGlyph(wide.data(), 4, 4, 0.5);
    EXPECT_EQ(scaled.width, 2);
    ASSERT_EQ(scaled.rgba.size(), 2u * 4u * 4u);
    EXPECT_EQ(scaled.rgba[0], 128) << "red premultiplied: 255 x 128 / 255";
    EXPECT_EQ(scaled.rgba[1], 0);
    EXPECT_EQ(scaled.rgba[2], 0);
    EXPECT_EQ(scaled.rgba[3], 128);
}

TEST(SdBoardTransferFiles, TheWindowStaysOnTheRaster)
{
    struct Case
    {
        const char* what;
        bool roll;
        double top, right, bottom;
        int32_t left, line, width, height;
    };
    const Case cases[] = {
        {"a window past the right edge ends at 720", true, 100, 900, 200, 100, 100, 620, 100},
        {"a roll ends on line H - 1", true, 400, 600, 600, 100, 400, 500, 85},
        {"a crawl no higher than its bottom line - 1", false, 450, 600, 486, 100, 36, 500, 35},
    };
    for (const Case& c : cases) {
        TransferGeometryInput input;
        input.roll = c.roll;
        input.renderedLeft = 100;
        input.originX = 100;
        input.renderedTop = c.top;
        input.windowLeft = 100;
        input.windowTop = c.top;
        input.windowRight = c.right;
        input.windowBottom = c.bottom;
        const orvia::TransferWindowPlace place = CTransferGeometry::Compute(input).place;
        EXPECT_EQ(place.left, c.left) << c.what;
        EXPECT_EQ(place.line, c.line) << c.what;
        EXPECT_EQ(place.width, c.width) << c.what;
        EXPECT_EQ(place.height, c.height) << c.what;
    }
}

TEST(SdBoardTransferFiles, TheRateIsHalfTheExtentPerFrameAtMostTen)
{
    EXPECT_DOUBLE_EQ(CTransferGeometry::Rate(100, 20), 2.5) << "100 lines over a node of 21 frames";
    EXPECT_DOUBLE_EQ(CTransferGeometry::Rate(100, 2), 10.0) << "over 3 frames: 25, written as 10";
    EXPECT_DOUBLE_EQ(CTransferGeometry::Rate(100, 0), 10.0) << "over 1 frame: nothing to divide by";
    EXPECT_DOUBLE_EQ(CTransferGeometry::Rate(0, 0), 10.0);
}

TEST(SdBoardTransferFiles, PauseKeysCarryTheirTimeOutForTypes2And3Only)
{
    TransferPauses pauses;
    pauses.enabled = 1;
    pauses.type = 2;
    pauses.timeout = 90;
    pauses.frames = 120;
    pauses.extentHeight = 300;
    EXPECT_TRUE(pauses.AddKey(10, 1.0, 2.0, 50.0));
    EXPECT_TRUE(pauses.AddKey(20, 1.0, 3.0, 60.4));
    EXPECT_TRUE(pauses.AddKey(30, 1.0, 1.0, 70.0));
    EXPECT_FALSE(pauses.AddKey(40, 0.0, 2.0, 80.0)) << "a key that is off adds no entry";
    orvia::test::TempDir dir;
    ASSERT_TRUE(CTransferFileWriter::WritePauseFile(dir.file("p"), pauses));
    EXPECT_EQ(ReadWords(dir.file("p")),
              (std::vector<uint32_t>{1, 1, 2, 90, 3, 120, 300, 10, 2, 50, 20, 3, 60, 30, 1, 0}));
    TransferPauses full;
    for (int32_t i = 0; i < 501; ++i)
        full.AddKey(i, 1.0, 1.0, 0.0);
    EXPECT_EQ(full.entries.size(), TransferPauses::kMaxEntries);
}

} // namespace sd_board_transfer_files_test

namespace sd_board_transfer_files_test {

// The status line's texts, in order.
struct StatusTexts : orvia::IMainStatusLine
{
    void ShowStatusText(const QString& text) override { texts.push_back(text.toStdString()); }
    std::vector<std::string> texts;
};

TEST(SdBoardTransferFiles, ATemplatesGlyphShowsItsProgressInTheStatusLineOnlyWhenItIsMade)
{
    Transfer transfer;
    transfer.writer.WritePlace({0, 0, 720, 100});
    StatusTexts status;
    int made = 0;
    CCrawlRollTransfer::PlaceWithStatus(transfer.writer, Character('A', 0, false, &made), &status);
    CCrawlRollTransfer::PlaceWithStatus(transfer.writer, Character('A', 10, false, &made), &status);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(status.texts, (std::vector<std::string>{"Scaling Character", "Writing Character", ""}))
        << "the glyph written once: its texts once";

    status.texts.clear();
    TransferElement unscalable = Character('B', 20, false, &made);
    unscalable.makeGlyph = [] { return TransferGlyph{1, 1, {}}; };
    CCrawlRollTransfer::PlaceWithStatus(transfer.writer, unscalable, &status);
    EXPECT_EQ(status.texts, (std::vector<std::string>{"Scaling Character", "Character Could not be Scaled", ""}));
    // Without a status line the glyph is still made and placed.
    CCrawlRollTransfer::PlaceWithStatus(transfer.writer, Character('C', 30, false, &made), nullptr);
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(transfer.writer.Finish());
    EXPECT_EQ(transfer.Index().size(), 4u) << "three glyphs indexed";
}

} // namespace sd_board_transfer_files_test
