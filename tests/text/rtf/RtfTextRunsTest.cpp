// The text runs the rich-edit paste reads from RTF.

#include "text/rtf/RtfTextRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A Unicode control word may give U+FFFE or U+FEFF: each is a character of
// the text, never a byte-order mark that is dropped or turns what follows.
TEST(RtfTextRuns, ByteOrderMarkCharactersStayText)
{
    std::vector<orvia::RtfTextRun> runs;
    ASSERT_TRUE(orvia::ReadRtfTextRuns("{\\rtf1\\uc0 \\u-2 abc}", &runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QString(QChar(0xFFFE)) + QStringLiteral("abc"));
    ASSERT_TRUE(orvia::ReadRtfTextRuns("{\\rtf1\\uc0 \\u-257}", &runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QString(QChar(0xFEFF)));
}

} // namespace
