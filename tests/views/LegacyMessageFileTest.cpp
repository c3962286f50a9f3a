#include "gl/VideoStandards.h"
#include "views/legacy/VnxCanvasExport.h"
#include "views/legacy/VnxMessage.h"
#include "views/legacy/VnxPageBuilder.h"
#include "views/legacy/VnxPalette.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::legacy;

constexpr int kHeader = 136;
constexpr int kPage = 16;
constexpr int kTextBlock = 52;

uint32_t Be16(const QByteArray& bytes, int at)
{
    return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
}

uint32_t Be32(const QByteArray& bytes, int at)
{
    return (Be16(bytes, at) << 16) | Be16(bytes, at + 2);
}

VnxMessage Built(CVnxPageBuilder& page)
{
    VnxMessage message;
    message.description = VnxDescription(false, QString());
    page.Finish(&message);
    return message;
}

std::optional<VnxMessage> ReadBack(const QByteArray& bytes, QString* error = nullptr)
{
    QString ignored;
    return ReadVnxMessage(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                          error ? error : &ignored);
}

TEST(LegacyPageBuilder, SeventyCharactersKeepTheFirstSixtyThreeAndNameTheRow)
{
    CVnxPageBuilder page;
    page.SetRowCount(3);
    for (int i = 0; i < 70; ++i)
        page.AddCharacter(2, 10 + i * 10, 0, static_cast<uint16_t>('A' + i % 26), 0, 0);
    const VnxMessage message = Built(page);
    ASSERT_EQ(message.rows.size(), 3u);
    EXPECT_EQ(message.rows[2].cells.size(), 63u);
    EXPECT_EQ(message.rows[2].cells.back().code, static_cast<uint16_t>('A' + 62 % 26));
    EXPECT_EQ(page.Warnings().overfullRow, 3);
    EXPECT_TRUE(VnxWarningTexts(page.Warnings())
                    .front()
                    .startsWith(QStringLiteral("Maximum number of Varanox! characters exceeded on row : 3\n")));
}

TEST(LegacyPageBuilder, ThirtyRowsWriteTwentyFour)
{
    CVnxPageBuilder page;
    page.SetRowCount(30);
    const QByteArray bytes = WriteVnxMessage(Built(page));
    EXPECT_EQ(Be16(bytes, kHeader + kPage + 4), 23u);
    EXPECT_TRUE(page.Warnings().rowsExceeded);
    const auto back = ReadBack(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows.size(), 24u);
}

TEST(LegacyPageBuilder, CellsComeOutSortedByXWithTheirLinks)
{
    CVnxPageBuilder page;
    page.SetRowCount(1);
    page.SetRow(0, 40, 20, 26);
    for (int x : {50, 20, 40, 30})
        page.AddCharacter(0, x, 0, static_cast<uint16_t>(x), 1, 2);
    const QByteArray bytes = WriteVnxMessage(Built(page));
    const int row = kHeader + kPage + kTextBlock;
    EXPECT_EQ(static_cast<uint8_t>(bytes[row + 4]) >> 2, 4);   // cells
    EXPECT_EQ(static_cast<uint8_t>(bytes[row]) & 0x20, 0);     // not empty
    const uint8_t links[] = {1, 2, 3, kVnxNoNextCell};
    const int xs[] = {20, 30, 40, 50};
    for (int i = 0; i < 4; ++i) {
        const int cell = row + 8 + 8 * i;
        EXPECT_EQ(static_cast<uint8_t>(bytes[cell + 7]), links[i]) << i;
        EXPECT_EQ(static_cast<int>(Be16(bytes, cell) & 0x3FF), xs[i] - 7) << i;   // relative to the origin 7
        EXPECT_EQ((static_cast<uint8_t>(bytes[cell]) & 0x20) != 0, i == 3) << i;
        EXPECT_EQ((static_cast<uint8_t>(bytes[cell + 2]) >> 2) & 0x7, 2);
    }
}

TEST(LegacyPageBuilder, TheOriginIsSevenUnlessACharacterLiesLeftOfIt)
{
    CVnxPageBuilder page;
    page.AddCharacter(0, 12, 0, 'a', 0, 0);
    EXPECT_EQ(page.Origin(), 7);
    page.AddCharacter(0, 3, 0, 'b', 0, 0);
    EXPECT_EQ(page.Origin(), 3);
}

TEST(LegacyPageBuilder, RowsReachingUpwardMoveUp)
{
    CVnxPageBuilder page;
    page.SetRowCount(1);
    page.SetRow(0, 100, 20, 30);
    page.AddCharacter(0, 10, -4, 'a', 0, 0);
    page.AddCharacter(0, 20, 2, 'b', 0, 0);
    const VnxMessage message = Built(page);
    EXPECT_EQ(message.rows[0].y, 96);
    EXPECT_EQ(message.rows[0].upper, 24);
    EXPECT_EQ(message.rows[0].lower, 34);
    EXPECT_EQ(message.rows[0].cells[0].y, 0);
    EXPECT_EQ(message.rows[0].cells[1].y, 6);
}

TEST(LegacyPageBuilder, AnEmptyRowSlotHasItsStartingBytes)
{
    CVnxPageBuilder page;
    page.SetRowCount(1);
    const QByteArray bytes = WriteVnxMessage(Built(page));
    EXPECT_EQ(bytes.mid(kHeader + kPage + kTextBlock, 8), QByteArray("\x20\x00\xFC\x00\x00\x00\x00\x00", 8));
}

TEST(LegacyPageBuilder, TabsPastTwoHundredAreLeftOut)
{
    CVnxPageBuilder page;
    int kept = 0;
    for (int i = 0; i < 201; ++i)
        kept += page.AddTab(VnxTab{}, 10, 20) ? 1 : 0;
    EXPECT_EQ(kept, 200);
    EXPECT_TRUE(page.Warnings().tabsExceeded);
}

TEST(LegacyPalette, AForeignColourIsWhiteAndWarnedOnce)
{
    std::array<VnxColourPair, kVnxPaletteBlocks> colours{};
    for (int i = 0; i < kVnxPaletteBlocks; ++i)
        colours[static_cast<size_t>(i)] = VnxBuiltInColour(kVnxExportOrder[static_cast<size_t>(i)]);
    bool unmatched = false;
    EXPECT_EQ(VnxMatchColour(colours, 0x00BF00, &unmatched), 1);   // green
    EXPECT_FALSE(unmatched);
    EXPECT_EQ(VnxMatchColour(colours, 0x123456, &unmatched), 7);
    EXPECT_EQ(VnxMatchColour(colours, 0x654321, &unmatched), 7);
    VnxPageWarnings warnings;
    warnings.paletteNotConverted = unmatched;
    EXPECT_EQ(VnxWarningTexts(warnings).size(), 1);
}

TEST(LegacyPalette, BuiltInRampsAndColourWords)
{
    std::array<VnxColourPair, kVnxPaletteBlocks> colours{};
    colours[0] = {0x112233, 0x445566};
    const auto section = VnxPaletteSection(colours, nullptr);
    // 0xAARRGGBB is written as green, red, alpha, blue.
    EXPECT_EQ(section[1], 0x2211FF33u);
    EXPECT_EQ(section[2], VnxNativeColour(0xFF445566u));
    EXPECT_EQ(section[3], VnxNativeColour(0xFF080808u));                    // block 0's first ramp entry
    EXPECT_EQ(section[31], VnxNativeColour(0xFFE8E8E8u));                   // and its last
    EXPECT_EQ(section[7 * 32 + 31], VnxNativeColour(0xFF181818u));          // block 7 runs down
    EXPECT_EQ(VnxSystemColour(VnxNativeColour(0x80123456u)), 0x80123456u);
}

TEST(LegacyMessageFile, TallPagesAndTheirYOffset)
{
    VnxExportSettings settings;
    settings.canvas = PAL601;
    EXPECT_EQ(VnxPageFlagsFor(settings), 0x8027);
    EXPECT_EQ(VnxYOffsetFor(settings), 33);
    settings.canvas = NTSC601;
    EXPECT_EQ(VnxPageFlagsFor(settings), 0x0027);
    EXPECT_EQ(VnxYOffsetFor(settings), 20);
    settings.yOffset = 5;
    EXPECT_EQ(VnxYOffsetFor(settings), 5);

    VnxMessage message;
    message.pageFlags = 0x8027;
    message.rows.resize(1);
    const QByteArray bytes = WriteVnxMessage(message);
    EXPECT_EQ(Be32(bytes, 0), 702u);
    EXPECT_EQ(Be16(bytes, kHeader), 0x8027u);
    EXPECT_EQ(Be16(bytes, kHeader + 6), 0xABCDu);   // no picture: no 0x100C
}

TEST(LegacyMessageFile, DescriptionsAndTitles)
{
    EXPECT_EQ(VnxDescription(false, QString()), QByteArray("Orvia Message"));
    EXPECT_EQ(VnxDescription(true, QStringLiteral("News")), QByteArray("Orvia Text & Graphics Message News"));
    VnxMessage message;
    message.rows.resize(1);
    message.description = VnxDescription(false, QString(50, QLatin1Char('t')));
    const QByteArray bytes = WriteVnxMessage(message);
    EXPECT_EQ(bytes.mid(8, 60), QByteArray("Orvia Message ") + QByteArray(46, 't'));
    EXPECT_NE(bytes[67], '\0');
}

TEST(LegacyMessageFile, PictureMessagesCarryTheirKindAndEndWord)
{
    VnxMessage message;
    message.rows.resize(1);
    message.picture = VnxPicture{2, 1, std::vector<uint8_t>(8, 7)};
    const QByteArray bytes = WriteVnxMessage(message);
    EXPECT_EQ(Be32(bytes, 0), 715u);
    EXPECT_EQ(Be16(bytes, kHeader + 6), 0x100Cu);
    EXPECT_EQ(Be16(bytes, bytes.size() - 2), 100u);
    const auto back = ReadBack(bytes);
    ASSERT_TRUE(back && back->picture);
    EXPECT_EQ(back->picture->width, 2);
}

TEST(LegacyMessageFile, WhatIsWrittenReadsBackToTheSameBytes)
{
    CVnxPageBuilder page;
    page.SetRowCount(2);
    page.SetRow(0, 40, 20, 26);
    page.SetRow(1, 80, 20, 26);
    page.AddCharacter(0, 30, 1, 'H', 2, 3);
    page.AddCharacter(0, 44, 1, 'i', 2, 3);
    page.AddCharacter(1, 12, 0, 0x3FF, 63, 7);
    VnxTab tab;
    tab.field = 2;
    tab.name = QByteArrayLiteral("A name past sixteen bytes");
    tab.rowSlot = 1;
    tab.justification = 3;
    tab.size = 16;
    tab.style = 9;
    tab.options = 0x15;
    page.AddTab(tab, 20, 220);
    VnxMessage message = Built(page);
    message.textBlock[10] = 123;
    message.palette[5] = 0xDEADBEEF;
    const QByteArray bytes = WriteVnxMessage(message);
    const auto back = ReadBack(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->tabs.size(), 1u);
    EXPECT_EQ(back->tabs[0].name, QByteArray("A name past sixt"));
    EXPECT_EQ(back->tabs[0].style, 9);
    EXPECT_EQ(back->rows[1].cells[0].font, 63);
    EXPECT_EQ(WriteVnxMessage(*back), bytes);
}

TEST(LegacyMessageFile, DamagedFilesAreRefused)
{
    VnxMessage message;
    message.rows.resize(2);
    message.rows[0].cells.resize(3);
    const QByteArray bytes = WriteVnxMessage(message);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    QByteArray rows25 = bytes;
    rows25[kHeader + kPage + 5] = 24;   // text block word 2: 25 rows
    QByteArray cells64 = bytes;
    cells64[kHeader + kPage + kTextBlock + 4] = static_cast<char>(64 << 2);
    QByteArray tabs201 = bytes;
    const int tabWords = bytes.size() - 4;
    tabs201[tabWords] = static_cast<char>((201 * 13) >> 8);
    tabs201[tabWords + 1] = static_cast<char>((201 * 13) & 0xFF);
    const Case cases[] = {
        {"empty", QByteArray()},
        {"cut in the header", bytes.left(100)},
        {"cut in a row", bytes.left(kHeader + kPage + kTextBlock + 12)},
        {"cut in the palette", bytes.left(bytes.size() - 2000)},
        {"cut in the tabs", bytes.left(bytes.size() - 1)},
        {"bytes after the end", bytes + QByteArray(1, 'x')},
        {"25 rows", rows25},
        {"64 cells", cells64},
        {"201 tabs", tabs201},
        {"another kind", QByteArray(4, '\x01') + bytes.mid(4)},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReadBack(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_TRUE(ReadBack(bytes));
}

} // namespace
