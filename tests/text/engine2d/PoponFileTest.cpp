// Pop-on files: compound storage files with a page's text and look, read into
// a window's free text; damaged files are refused with a reason and change
// nothing.

#include "text/engine2d/Engine2DTestSupport.h"

#include "CompoundFileWriter.h"
#include "support/TempDir.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/records/CompoundFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;
using orvia::test::RowTexts;
using Streams = std::vector<std::pair<QString, std::vector<uint8_t>>>;

std::vector<uint8_t> Utf16(const QString& text)
{
    std::vector<uint8_t> bytes;
    for (QChar c : text) {
        bytes.push_back(static_cast<uint8_t>(c.unicode()));
        bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    }
    return bytes;
}

template <class T>
std::vector<uint8_t> BytesOf(const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

std::vector<uint8_t> Layout(int32_t version, int32_t justification, int32_t leading)
{
    std::vector<uint8_t> bytes;
    for (int32_t v : {version, justification, leading}) {
        const auto b = BytesOf(v);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

Streams PageStreams()
{
    return {{QStringLiteral("Font"), BytesOf(FontOf("DejaVu Sans", 24))},
            {QStringLiteral("TEXT"), Utf16(QStringLiteral("Line one\r\nLine two"))},
            {QStringLiteral("Layout"), Layout(1, orvia::engine2d::kJustifyCentre, 4)}};
}

template <class T>
void Patch(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

class Engine2DPopon : public ::testing::Test
{
protected:
    void SetUp() override { window->DLObject().SetWideText(QStringLiteral("kept")); }
    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DPopon, PageTextAndLookReplaceTheFreeText)
{
    const auto image = orvia::test::WriteCompoundFile(PageStreams());
    ASSERT_TRUE(window->ReadPoponData(image.bytes)) << window->PoponError();
    EXPECT_EQ(RowTexts(*window), (std::vector<QString>{"Line one", "Line two"}));
    LOGFONTA font;
    ASSERT_TRUE(window->DisplayData().GetFontEffect(window->DisplayData().ElementList().At(0), &font, nullptr));
    EXPECT_EQ(font.lfHeight, -24);
    EXPECT_EQ(window->DisplayData().DefaultJustification(), orvia::engine2d::kJustifyCentre);
    EXPECT_EQ(window->DLObject().CurrentEffects().leading, 4);
    // One undo record brings the old text back.
    ASSERT_TRUE(window->DLObject().Undo());
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"kept"});
}

TEST_F(Engine2DPopon, LargeTextLiesInRegularSectors)
{
    const QString text(3000, u'x');   // 6,000 bytes: past the mini stream
    const auto image = orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16(text)}});
    ASSERT_FALSE(image.streamInMini[0]);
    ASSERT_TRUE(window->ReadPoponData(image.bytes)) << window->PoponError();
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{text});
}

TEST_F(Engine2DPopon, DamagedFilesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        const char* reason;   // part of the reason given
    };
    auto page = [] { return orvia::test::WriteCompoundFile(PageStreams()).bytes; };
    auto large = [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16(QString(3000, u'x'))}}); };
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>(); }, "not a compound"},
        {"plain text", [] { return Utf16(QStringLiteral("just some text in a file of its own")); }, "not a compound"},
        {"cut short", [&] { auto b = page(); b.resize(700); return b; }, ""},
        {"wrong byte order", [&] { auto b = page(); Patch(b, 28, uint16_t{0xFEFF}); return b; }, "byte order"},
        {"sector size 1024", [&] { auto b = page(); Patch(b, 30, uint16_t{10}); return b; }, "sector size"},
        {"table outside the file", [&] { auto b = page(); Patch(b, 76, uint32_t{5000}); return b; }, "outside"},
        {"huge table count", [&] { auto b = page(); Patch(b, 44, uint32_t{0x7FFFFFFF}); return b; }, "impossible"},
        {"no text stream", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Font"), BytesOf(FontOf("DejaVu Sans", 24))}}).bytes; }, "no \"Text\""},
        {"odd text size", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), {0x41, 0, 0x42}}}).bytes; }, "odd"},
        {"NUL in the text", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), {0x41, 0, 0, 0}}}).bytes; }, "NUL"},
        {"short font", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16("a")}, {QStringLiteral("Font"), {1, 2, 3}}}).bytes; }, "60 bytes"},
        {"huge font", [] {
             LOGFONTA f = FontOf("DejaVu Sans", 24);
             f.lfHeight = -2000000000;
             return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16("a")}, {QStringLiteral("Font"), BytesOf(f)}}).bytes;
         }, "out of range"},
        {"layout version 2", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16("a")}, {QStringLiteral("Layout"), Layout(2, 1, 0)}}).bytes; }, "version 1"},
        {"layout justification 9", [] { return orvia::test::WriteCompoundFile({{QStringLiteral("Text"), Utf16("a")}, {QStringLiteral("Layout"), Layout(1, 9, 0)}}).bytes; }, "out of range"},
        {"chain into itself", [&] {
             auto img = large();
             Patch(img.bytes, 512 + img.streamStart[0] * 4, img.streamStart[0]);
             return img.bytes;
         }, "chain"},
        {"chain past the file", [&] {
             auto img = large();
             Patch(img.bytes, 512 + img.streamStart[0] * 4, uint32_t{90000});
             return img.bytes;
         }, "chain"},
        {"stream bigger than the file", [&] {
             auto img = large();
             Patch(img.bytes, (img.directorySector + 1) * 512 + 128 + 120, uint32_t{0x00F00000});
             return img.bytes;
         }, "larger than the file"},
        {"root with a left sibling", [&] {
             auto img = large();
             Patch(img.bytes, (img.directorySector + 1) * 512 + 68, uint32_t{1});
             return img.bytes;
         }, "root entry has sibling links"},
        {"root with a right sibling", [&] {
             auto img = large();
             Patch(img.bytes, (img.directorySector + 1) * 512 + 72, uint32_t{1});
             return img.bytes;
         }, "root entry has sibling links"},
        {"root's child outside the directory", [&] {
             auto img = large();
             Patch(img.bytes, (img.directorySector + 1) * 512 + 76, uint32_t{40});
             return img.bytes;
         }, "outside the directory"},
        {"directory chain into itself", [&] {
             auto img = large();
             Patch(img.bytes, 512 + img.directorySector * 4, img.directorySector);
             return img.bytes;
         }, "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::vector<uint8_t> bytes = c.bytes();
        EXPECT_FALSE(window->ReadPoponData(bytes));
        EXPECT_FALSE(window->PoponError().empty());
        EXPECT_NE(window->PoponError().find(c.reason), std::string::npos) << window->PoponError();
        EXPECT_EQ(RowTexts(*window), std::vector<QString>{"kept"});
    }
}

TEST_F(Engine2DPopon, DirectoryLoopsEndTheWalk)
{
    auto image = orvia::test::WriteCompoundFile(PageStreams());
    // The second stream's right sibling points back at the first.
    Patch(image.bytes, (image.directorySector + 1) * 512 + 2 * 128 + 72, uint32_t{1});
    CCompoundFile file;
    ASSERT_TRUE(file.Open(image.bytes));
    EXPECT_EQ(file.StreamNames(), (std::vector<QString>{"Font", "TEXT"}));
    EXPECT_FALSE(file.ReadStream(QStringLiteral("Layout")).has_value());
}

TEST_F(Engine2DPopon, FilesAreReadByPath)
{
    orvia::test::TempDir dir;
    const std::string path = dir.file("page.pop");
    const auto image = orvia::test::WriteCompoundFile(PageStreams());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.bytes.data()),
                                                static_cast<std::streamsize>(image.bytes.size()));
    EXPECT_FALSE(window->ReadPoponFile(dir.file("missing.pop").c_str()));
    EXPECT_FALSE(window->ReadPoponFile(dir.path().c_str()));
    EXPECT_FALSE(window->ReadPoponFile(nullptr));
    EXPECT_EQ(RowTexts(*window), std::vector<QString>{"kept"});
    ASSERT_TRUE(window->ReadPoponFile(path.c_str())) << window->PoponError();
    EXPECT_EQ(RowTexts(*window), (std::vector<QString>{"Line one", "Line two"}));
}

} // namespace
