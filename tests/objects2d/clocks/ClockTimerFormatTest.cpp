// The clock and timer format languages: output formats, flags, offsets and
// maxima of valid patterns, the patterns refused (with the old format kept), the
// glyph sets and the format record.

#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/clocks/ClockFormat.h"
#include "objects2d/clocks/TimerFormat.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using orvia::CClockFormat;
using orvia::CTimerFormat;

struct ClockCase
{
    const char* pattern;
    const char* output;
    uint32_t flags;
    int32_t offset;
};

TEST(ClockFormat, ValidSpecsGiveTheirStrftimeString)
{
    const ClockCase cases[] = {
        {"0hh:mm", "%I:%M", 8 | 4, 0},
        {"hh:mm:ss N", "%#I:%M:%S %p", 8 | 4 | 2 | 16, 0},
        {"WW, D. MM YY", "%A, %#d. %B %#Y", 32 | 64 | 128 | 256, 0},
        {"0hh", "%I", 8, 0},
        {"hh:mm+5:30", "%#I:%M", 8 | 4 | 512, 19800},
        {"HH:mm-2", "%#H:%M", 8 | 4 | 512, -7200},
        {"YY-B-D", "%#Y-%#m-%#d", 256 | 128 | 64, 0},
        {"0B/0D/Y", "%m/%d/%y", 128 | 64 | 256, 0},
        {"DD", "%d", 64, 0},
        {"\"at\" hh:mm", "at %#I:%M", 8 | 4, 0},
        {"\"100%\"", "100%%", 0, 0},
        {"HH:mm +23:59", "%#H:%M ", 8 | 4 | 512, (23 * 60 + 59) * 60},
    };
    for (const ClockCase& c : cases) {
        CClockFormat format;
        ASSERT_EQ(format.SetFormat(c.pattern), 0) << c.pattern;
        EXPECT_EQ(format.GetOutputFormat(), c.output) << c.pattern;
        EXPECT_EQ(format.GetFlags(), c.flags) << c.pattern;
        EXPECT_EQ(format.GetOffset(), c.offset) << c.pattern;
        EXPECT_EQ(format.GetPattern(), c.pattern);
        EXPECT_TRUE(format.GetLiteralFormat().empty());
    }
}

TEST(ClockFormat, InvalidSpecsAnswerMinusOneAndKeepTheOldFormat)
{
    const char* const invalid[] = {
        "h:mm",      // the hour needs two letters
        "hh:0mm",    // a later time field with a zero prefix
        "hh:mm+24",  // offset hours above 23
        "hh:mm+5:60",
        "hh:mm+",    // "+" without a digit
        "hh+1-2",    // a second offset
        "hh:mm+1-",  // a literal minus after an offset
        "0-",        // a minus with a pending zero
        "0",         // a pending zero at the end
        "0:",        // a separator with a pending zero
        "\"open",    // an open quote
        "hhhh",      // the hour twice
        "BM",        // two month fields
        "WW W",
        "NN",
        "0N",
        "x",
        "%",
        "hh:mm+5:3",
    };
    for (const char* pattern : invalid) {
        CClockFormat format;
        ASSERT_EQ(format.SetFormat("0hh:mm"), 0);
        EXPECT_EQ(format.SetFormat(pattern), -1) << pattern;
        EXPECT_EQ(format.GetPattern(), "0hh:mm") << pattern;
        EXPECT_EQ(format.GetOutputFormat(), "%I:%M") << pattern;
        EXPECT_FALSE(format.IsValid(pattern)) << pattern;
    }
}

TEST(ClockFormat, AValidityCheckChangesNothing)
{
    CClockFormat format;
    ASSERT_EQ(format.SetFormat("hh:mm"), 0);
    EXPECT_TRUE(format.IsValid("hh:mm+5:30"));
    EXPECT_EQ(format.GetOffset(), 0);
    EXPECT_EQ(format.GetPattern(), "hh:mm");
}

TEST(ClockFormat, AnOverlongSpecIsRefused)
{
    CClockFormat format;
    ASSERT_EQ(format.SetFormat("hh:mm"), 0);
    EXPECT_EQ(format.SetFormat(std::string(200, ' ') + "hh"), -1);
    EXPECT_EQ(format.GetPattern(), "hh:mm");
}

TEST(ClockFormat, ConstructingWithAnInvalidSpecRaisesTheParseResult)
{
    EXPECT_THROW(CClockFormat("h:mm"), int32_t);
    EXPECT_NO_THROW(CClockFormat("0hh:mm"));
}

struct TimerCase
{
    const char* pattern;
    const char* output;
    const char* literal;
    uint32_t flags;
    double maximum;
};

TEST(TimerFormat, ValidSpecsGiveTheirPositionalString)
{
    const TimerCase cases[] = {
        {"mm:ss", "%3$2d:%4$.2d", "%3$2d:%4$.2d", 4 | 2, 5999.99},
        {"0m:ss.f", "%3$.1d:%4$.2d.%6$.1d", "%3$.1d:%4$.2d.%6$.1d", 4 | 2 | 0x400, 599.99},
        {"-0h:mm:ss", "%1$.0d:%2$.2d:%4$.2d", "%1$.0d:%2$.2d:%4$.2d", 8 | 4 | 2, 35999.99},
        {"m:ss", "%3$1d:%4$.2d", "%3$1d:%4$.2d", 4 | 2, 599.99},
        {"mmm:ss", "%3$3d:%4$.2d", "%3$3d:%4$.2d", 4 | 2, 59999.99},
        {"ss.ff", "%5$2d.%6$.2d", "%5$2d.%6$.2d", 2 | 0x800, 99.99},
        {"ss.f", "%5$2d.%6$.1d", "%5$2d.%6$.1d", 2 | 0x400, 99.99},
        {"hh", "%1$2d", "%1$2d", 8, 359999.99},
        {"\"T-\"mm:ss", "T-%3$2d:%4$.2d", "\"T-\"%3$2d:%4$.2d", 4 | 2, 5999.99},
        {"\"5%\" ss", "5%% %5$2d", "\"5%\" %5$2d", 2, 99.99},
    };
    for (const TimerCase& c : cases) {
        CTimerFormat format;
        ASSERT_EQ(format.SetFormat(c.pattern), 0) << c.pattern;
        EXPECT_EQ(format.GetOutputFormat(), c.output) << c.pattern;
        EXPECT_EQ(format.GetLiteralFormat(), c.literal) << c.pattern;
        EXPECT_EQ(format.GetFlags(), c.flags) << c.pattern;
        EXPECT_DOUBLE_EQ(format.GetMaximum(), c.maximum) << c.pattern;
    }
}

TEST(TimerFormat, InvalidSpecsAnswerMinusOneAndKeepTheOldFormat)
{
    const char* const invalid[] = {
        "ss.f.f",   // a second fraction
        "hh:m",     // a later field needs two letters
        "mmmm",     // more than three digits
        "ss.fff",
        "mm:mm",    // minutes twice
        "0f",       // a zero prefix that a fraction does not use up
        "mm:0ss",   // a zero prefix after the first field
        "-mm",      // a minus without a zero
        "00mm",
        "0:mm",
        "\"open",
        "x",
        "%",
    };
    for (const char* pattern : invalid) {
        CTimerFormat format;
        ASSERT_EQ(format.SetFormat("mm:ss"), 0);
        EXPECT_EQ(format.SetFormat(pattern), -1) << pattern;
        EXPECT_EQ(format.GetPattern(), "mm:ss") << pattern;
        EXPECT_EQ(format.GetOutputFormat(), "%3$2d:%4$.2d") << pattern;
        EXPECT_DOUBLE_EQ(format.GetMaximum(), 5999.99) << pattern;
    }
}

TEST(TimerFormat, AValidityCheckLeavesTheMaximum)
{
    CTimerFormat format;
    ASSERT_EQ(format.SetFormat("mm:ss"), 0);
    EXPECT_TRUE(format.IsValid("hhh:mm:ss"));
    EXPECT_DOUBLE_EQ(format.GetMaximum(), 5999.99);
}

TEST(ClockTimerFormat, GlyphSets)
{
    CTimerFormat timer;
    ASSERT_EQ(timer.SetFormat("\"T-\" mm:ss.f"), 0);
    EXPECT_EQ(timer.GlyphSet(), "T-0123456789:.");
    ASSERT_EQ(timer.SetFormat("\"5%\" ss"), 0);
    // Each character once: the "5" of the quote is not added again.
    EXPECT_EQ(timer.GlyphSet(), "5%012346789");

    CClockFormat clock;
    ASSERT_EQ(clock.SetFormat("hh:mm N"), 0);
    const std::string set = clock.GlyphSet();
    EXPECT_EQ(set.substr(0, 11), "0123456789:");
    for (char c : std::string("AMP"))
        EXPECT_NE(set.find(c), std::string::npos) << c;
}

std::vector<uint8_t> Store(orvia::CClockTimerFormat& format)
{
    return orvia::test::StoreWith([&](CArchive& ar) { format.Serialize(ar); });
}

void Load(orvia::CClockTimerFormat& format, const std::vector<uint8_t>& bytes)
{
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { format.Serialize(ar); });
}

TEST(ClockTimerFormat, RecordsRoundTripAndCopyTheOutputIntoTheLiteral)
{
    CClockFormat clock;
    ASSERT_EQ(clock.SetFormat("hh:mm-3:30"), 0);
    const std::vector<uint8_t> clockBytes = Store(clock);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 10, 'h', 'h', ':', 'm', 'm', '-', '3', ':', '3', '0',
                                           6, '%', '#', 'I', ':', '%', 'M', 12, 2, 0, 0, 1, 0, 0, 0,
                                           0xC8, 0xCE, 0xFF, 0xFF};
    EXPECT_EQ(clockBytes, expected);
    CClockFormat loadedClock;
    Load(loadedClock, clockBytes);
    EXPECT_EQ(loadedClock.GetOffset(), -12600);
    EXPECT_EQ(loadedClock.GetLiteralFormat(), "%#I:%M");

    CTimerFormat timer;
    ASSERT_EQ(timer.SetFormat("\"T\"mm:ss"), 0);
    CTimerFormat loadedTimer;
    Load(loadedTimer, Store(timer));
    EXPECT_EQ(loadedTimer.GetPattern(), "\"T\"mm:ss");
    EXPECT_EQ(loadedTimer.GetOutputFormat(), "T%3$2d:%4$.2d");
    EXPECT_EQ(loadedTimer.GetLiteralFormat(), "T%3$2d:%4$.2d");
    EXPECT_DOUBLE_EQ(loadedTimer.GetMaximum(), 5999.99);
    EXPECT_EQ(loadedTimer.GetFlags(), 6u);
}

TEST(ClockTimerFormat, ATruncatedRecordRaisesTheArchiveException)
{
    CTimerFormat timer;
    ASSERT_EQ(timer.SetFormat("mm:ss"), 0);
    std::vector<uint8_t> bytes = Store(timer);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CTimerFormat loaded;
        ASSERT_EQ(loaded.SetFormat("ss"), 0);
        EXPECT_THROW(Load(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + size)), CArchiveException)
            << size;
    }
}

} // namespace
