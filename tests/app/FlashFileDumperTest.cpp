// The text dump of Flash movies: small hand-made movies (tests/data/swf,
// made by make_fixtures.py there) against their expected dumps, the dump's
// name beside the movie, the header's errors, sprites nested beyond what
// is followed, and damaged tags that write their lines while the dump goes
// on at their end.

#include "app/OrviaApp.h"
#include "app/swf/FlashFileDumper.h"
#include "document/commands/CommandIds.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace flash_file_dumper_test {

using orvia::test::readFile;
using orvia::test::testDataDir;
using orvia::test::writeFile;

// ---- building movies ----

std::string FlashWord(uint32_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string FlashLong(uint32_t value)
{
    return FlashWord(value & 0xFFFF) + FlashWord(value >> 16);
}

// A tag with the length its body has (or `length` when given).
std::string FlashTag(uint32_t code, const std::string& body, int64_t length = -1)
{
    const uint32_t size = length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(body.size());
    if (size < 63)
        return FlashWord(code << 6 | size) + body;
    return FlashWord(code << 6 | 63) + FlashLong(size) + body;
}

// A movie of 400 x 300 pixels (a rect of 15-bit fields) at 25 frames.
std::string FlashMovie(const std::string& tags)
{
    const std::string rect("\x78\x00\x03\xe8\x00\x00\x0b\xb8\x00", 9);
    const std::string body = rect + FlashWord(0x1900) + FlashWord(1) + tags;
    return std::string("FWS\x06", 4) + FlashLong(static_cast<uint32_t>(8 + body.size())) + body;
}

const std::string kFlashEnd = FlashTag(0, "");
const std::string kFlashShowFrame = FlashTag(1, "");

// The dump of `bytes` written as a file and dumped as the open does.
std::string DumpOf(const orvia::test::TempDir& dir, const std::string& bytes)
{
    const std::string movie = dir.file("movie.swf");
    writeFile(movie, bytes);
    std::filesystem::remove(dir.file("movie.dmp"));
    EXPECT_EQ(orvia::DumpFlashFile(QString::fromStdString(movie)), 0);
    return readFile(dir.file("movie.dmp"));
}

std::size_t FlashCount(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const std::string kFlashFinished = "\n***** Finished Dumping SWF File Information *****\n";

TEST(FlashFileDumper, HandMadeMoviesGiveTheirExpectedDumps)
{
    // shapes: the header lines, the background, a shape with moveto,
    // lineto, vlineto, curveto and hlineto, a sprite one tab deeper with a
    // named placement, PlaceObject2 with a matrix and a name, DoAction's
    // push data. font: DefineFont2 with its glyphs and code table, the
    // font info with the glyph count it left. media: a 1 x 1 format-5
    // bitmap as one line of eight hex digits, an MP3 stream block.
    const orvia::test::TempDir dir;
    for (const char* name : {"shapes", "font", "media"}) {
        SCOPED_TRACE(name);
        const std::string expected = readFile(testDataDir() + "/swf/" + name + ".dmp");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(DumpOf(dir, readFile(testDataDir() + "/swf/" + name + ".swf")), expected);
    }
    const std::string media = DumpOf(dir, readFile(testDataDir() + "/swf/media.swf"));
    EXPECT_NE(media.find("\n123456FF \n"), std::string::npos);
    EXPECT_NE(media.find("  Frame0: MPEG1 Layer3 44100Hz stereo 128000bps size:Encoded:413 Decoded:2304\n"),
              std::string::npos);
}

TEST(FlashFileDumper, TheDumpGoesBesideTheMovieNamedAfterTheFileNameOnly)
{
    const struct
    {
        const char* path;
        const char* dump;
    } cases[] = {
        {"/shows/movie.swf", "/shows/movie.dmp"},
        {"/shows/v1.2/movie.swf", "/shows/v1.2/movie.dmp"},
        {"/shows/v1.2/movie", ""},
        {"/shows/movie.final.SWF", "/shows/movie.final.dmp"},
        {"movie", ""},
        {"C:\\v1.2\\movie", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvia::FlashDumpPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.dump)) << c.path;

    // A folder with a dot: the dump of a movie without an extension is not
    // written into the folder above.
    const orvia::test::TempDir dir;
    std::filesystem::create_directories(dir.file("v1.2"));
    writeFile(dir.file("v1.2/movie"), readFile(testDataDir() + "/swf/shapes.swf"));
    EXPECT_EQ(orvia::DumpFlashFile(QString::fromStdString(dir.file("v1.2/movie"))), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("v1.dmp")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("v1.2")), {}), 1);
    // A movie that is not there still gets its dump, which says so.
    const std::string missing = dir.file("gone.swf");
    EXPECT_EQ(orvia::DumpFlashFile(QString::fromStdString(missing)), 0);
    EXPECT_EQ(readFile(dir.file("gone.dmp")), "ERROR: Can't open file " + missing + "\n");
    // A dump that cannot be created: nothing is written, still 0.
    EXPECT_EQ(orvia::DumpFlashFile(QString::fromStdString(dir.file("no/such/movie.swf"))), 0);
}

TEST(FlashFileDumper, HeadersThatAreNoUncompressedMovieEndTheDumpWithTheirError)
{
    const orvia::test::TempDir dir;
    const std::string banner = "----- Reading the file header -----\n";
    const struct
    {
        const char* label;
        std::string bytes;
        std::string dump;
    } cases[] = {
        {"a compressed movie", std::string("CWS\x06", 4) + FlashLong(100) + std::string(20, 'x'),
         banner + "ERROR: Illegal Header - not a Shockwave Flash File\n"},
        {"a size below 21", std::string("FWS\x05", 4) + FlashLong(20) + std::string(12, '\0'),
         banner + "FWS\nFile version \t5\nFile size \t20\nERROR: file size is too short\n"},
        {"a file shorter than its size", std::string("FWS\x05", 4) + FlashLong(4000) + std::string(30, '\0'),
         banner + "FWS\nFile version \t5\nFile size \t4000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DumpOf(dir, c.bytes), c.dump);
    }
    const std::string shortFile = DumpOf(dir, "FWS");
    EXPECT_EQ(shortFile, "ERROR: Can't read the header of file " + dir.file("movie.swf") + "\n");
}

TEST(FlashFileDumper, SpritesBeyondThirtyTwoLevelsWriteTheirLineAndSkipTheirTags)
{
    // Forty sprites, each inside the one before, the innermost with a frame.
    std::string inner = kFlashShowFrame + kFlashEnd;
    for (int level = 40; level >= 1; --level)
        inner = FlashTag(39, FlashWord(static_cast<uint32_t>(level)) + FlashWord(1) + inner + kFlashEnd);
    const orvia::test::TempDir dir;
    const std::string dump = DumpOf(dir, FlashMovie(inner + kFlashEnd));
    EXPECT_EQ(FlashCount(dump, "tagDefineSprite"), 33u);
    EXPECT_NE(dump.find(std::string(32, '\t') + "tagDefineSprite \ttagid 33   "), std::string::npos);
    EXPECT_EQ(dump.find("tagid 34"), std::string::npos);
    EXPECT_EQ(dump.find(std::string(33, '\t')), std::string::npos) << "at most 32 tabs";
    EXPECT_EQ(FlashCount(dump, "tagShowFrame"), 0u);
    // The End tags of the 32 sprites followed, and the movie's.
    EXPECT_EQ(FlashCount(dump, "tagEnd\n"), 33u);
    EXPECT_TRUE(dump.ends_with(kFlashFinished));
}

TEST(FlashFileDumper, DamagedTagsWriteTheirLinesAndTheDumpGoesOnAtTheirEnd)
{
    const orvia::test::TempDir dir;
    // A placement whose name runs past its tag: the name stops at the tag's
    // end, and the frame after it is read where the tag ends.
    const std::string place = FlashTag(26, std::string("\x22\x01\x00\x05\x00", 5) + "cut", 8);
    const std::string cut = DumpOf(dir, FlashMovie(place + kFlashShowFrame + kFlashEnd));
    EXPECT_NE(cut.find("tagPlaceObject2 \tflags 34    depth 1     tag 5    \n      instance name cut\ntagShowFrame\n"),
              std::string::npos)
        << cut;
    EXPECT_TRUE(cut.ends_with(kFlashFinished));

    // A bitmap whose data is no zlib stream, then a background colour.
    const std::string bitmap = FlashTag(20, FlashWord(4) + std::string("\x05\x01\x00\x01\x00", 5) + "not zlib");
    const std::string background = FlashTag(9, "\x01\x02\x03");
    const std::string bad = DumpOf(dir, FlashMovie(bitmap + background + kFlashEnd));
    EXPECT_NE(bad.find("Zlib data error : "), std::string::npos) << bad;
    EXPECT_NE(bad.find("tagSetBackgroundColor \tRGB_HEX 010203\n"), std::string::npos);

    // A shape whose length runs past the file: its line, then the end.
    const std::string shape = FlashTag(2, FlashWord(7) + std::string(4, '\xff'), 5000);
    const std::string past = DumpOf(dir, FlashMovie(shape));
    EXPECT_NE(past.find("tagDefineShape \ttagid 7    \n"), std::string::npos);
    EXPECT_TRUE(past.ends_with(kFlashFinished));

    // Actions without their end: the list stops at the tag's end.
    const std::string actions = FlashTag(12, "\x06\x07\x96\x30\x00");
    const std::string open = DumpOf(dir, FlashMovie(actions + kFlashEnd));
    EXPECT_NE(open.find("action code 0x06 play\n"), std::string::npos);
    EXPECT_NE(open.find("tagEnd\n"), std::string::npos);
    EXPECT_TRUE(open.ends_with(kFlashFinished));

    // A movie without its End tag ends where its bytes do.
    const std::string endless = DumpOf(dir, FlashMovie(kFlashShowFrame));
    EXPECT_NE(endless.find("tagShowFrame\n"), std::string::npos);
    EXPECT_TRUE(endless.ends_with(kFlashFinished));
}

// The program: a movie named on the command line and one chosen in the
// File Open dialog each get their dump beside them, and open no document.
TEST(FlashFileDumperInTheProgram, TheCommandLineAndFileOpenBothWriteTheDump)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    const orvia::test::TempDir dir;
    const std::string movie = dir.file("movie.swf");
    const std::string second = dir.file("second.swf");
    writeFile(movie, readFile(testDataDir() + "/swf/shapes.swf"));
    writeFile(second, readFile(testDataDir() + "/swf/media.swf"));
    static int argc = 3;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static std::string argument;
    argument = movie;
    static char* argv[] = {name, headless, argument.data(), nullptr};
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(readFile(dir.file("movie.dmp")), readFile(testDataDir() + "/swf/shapes.dmp"));

    app.DocManager().SetAnswer([&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(second));
        return true;
    });
    ASSERT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_OPEN));
    EXPECT_EQ(readFile(dir.file("second.dmp")), readFile(testDataDir() + "/swf/media.dmp"));
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(second), false), COrviaApp::OpenResult::Nothing);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace flash_file_dumper_test
