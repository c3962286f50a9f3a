// Narrow text with wide runs inside: the runs switch on 0x04 0x00 and back
// on the unit 0x0004, the text ends at a zero of the run it is in, a
// backslash ends a field only in a narrow run, and nothing is read past
// the bytes given or past 4096 of them.

#include "core/strings/MixedText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using MixedBytes = std::vector<uint8_t>;

TEST(MixedText, RunsSwitchAndEndAtTheirZero)
{
    const struct
    {
        const char* what;
        MixedBytes bytes;
        std::u16string text;
        size_t length;
        size_t fieldLength;
    } cases[] = {
        {"two narrow, one wide, one narrow", {'A', 'B', 0x04, 0x00, 0xA9, 0x03, 0x04, 0x00, 'C', 0x00}, u"AB\u03A9C", 9, 9},
        {"a wide run to its zero unit", {0x04, 0x00, 'x', 0x00, 0x00, 0x00, 'y'}, u"x", 4, 4},
        {"a zero byte inside a wide unit", {0x04, 0x00, 0x00, 0x30, 0x00, 0x00}, u"\u3000", 4, 4},
        {"a lone 0x04 is a character", {'a', 0x04, 'b', 0x00}, u"a\x04" "b", 3, 3},
        {"a backslash ends a narrow field", {'a', '\\', 'b', 0x00}, u"a\\b", 3, 1},
        {"but not inside a wide run", {0x04, 0x00, '\\', 0x00, 0x04, 0x00, 'z', '\\', 0x00}, u"\\z\\", 8, 7},
        {"Latin-1 bytes", {0xE9, 0xFF, 0x00}, u"\u00E9\u00FF", 2, 2},
        {"no terminator: the bytes end it", {'a', 'b'}, u"ab", 2, 2},
        {"an odd byte at the end of a wide run", {0x04, 0x00, 'q', 0x00, 'r'}, u"q", 4, 4},
        {"empty", {}, u"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(orvia::MixedTextToWide(c.bytes), c.text);
        EXPECT_EQ(orvia::MixedTextLength(c.bytes), c.length);
        EXPECT_EQ(orvia::MixedFieldLength(c.bytes), c.fieldLength);
    }
}

TEST(MixedText, NothingPast4096BytesIsRead)
{
    MixedBytes bytes(orvia::kMixedTextMaxBytes + 100, 'x');
    EXPECT_EQ(orvia::MixedTextLength(bytes), orvia::kMixedTextMaxBytes);
    EXPECT_EQ(orvia::MixedTextToWide(bytes).size(), orvia::kMixedTextMaxBytes);
}

} // namespace
