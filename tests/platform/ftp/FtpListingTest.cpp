#include "platform/ftp/FtpListing.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

struct ListingLineCase
{
    const char* line;
    bool entry;
    const char* name;
    bool isDirectory;
    std::uint64_t size;
};

class FtpListingLine : public ::testing::TestWithParam<ListingLineCase>
{
};

TEST_P(FtpListingLine, ReadsEntryOrRefusesLine)
{
    const ListingLineCase& c = GetParam();
    FtpEntry entry;
    entry.name = "unchanged";
    ASSERT_EQ(ParseFtpListingLine(c.line, &entry), c.entry) << c.line;
    if (!c.entry) {
        EXPECT_EQ(entry.name, "unchanged");
        return;
    }
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.isDirectory, c.isDirectory);
    EXPECT_EQ(entry.size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FtpListingLine,
    ::testing::Values(
        ListingLineCase{"drwxr-xr-x   2 stills  stills      4096 Jan 02 11:15 news", true, "news", true, 0},
        ListingLineCase{"-rw-r--r--   1 stills  stills    921654 Dec 31  2026 00012", true, "00012", false, 921654},
        // A name with spaces keeps them, leading ones too.
        ListingLineCase{"-rw-r--r--   1 u g 10 Mar  5 09:00 two  words", true, "two  words", false, 10},
        ListingLineCase{"-rw-r--r--   1 u g 10 Mar  5 09:00  lead", true, " lead", false, 10},
        // No group column.
        ListingLineCase{"-rw-r--r--   1 owner 77 Feb 28 2025 00013.TN", true, "00013.TN", false, 77},
        ListingLineCase{"lrwxrwxrwx   1 u g 5 Jun 10 10:10 latest -> 00012", true, "latest", false, 5},
        ListingLineCase{"01-02-27  10:30AM       <DIR>          news", true, "news", true, 0},
        ListingLineCase{"01-02-27  10:30AM              1234 00012 copy", true, "00012 copy", false, 1234},
        ListingLineCase{"total 24", false, "", false, 0},
        ListingLineCase{"drwxr-xr-x   2 u g 4096 Jan 02 11:15 .", false, "", false, 0},
        ListingLineCase{"drwxr-xr-x   2 u g 4096 Jan 02 11:15 ..", false, "", false, 0},
        ListingLineCase{"drwxr-xr-x   2 u g 4096 Jan 02 11:15", false, "", false, 0},
        ListingLineCase{"-rw-r--r--   1 u g 99999999999999999999999 Jan 02 11:15 huge", false, "", false, 0},
        ListingLineCase{"-rw-r--r--   1 u g 10 Foo 02 11:15 x", false, "", false, 0},
        ListingLineCase{"-rw-r--r--   1 u g 10 Jan 32 11:15 x", false, "", false, 0},
        ListingLineCase{"-rw-r--r--   1 u g 10 Jan 02 11:15 bad\x01name", false, "", false, 0},
        ListingLineCase{"01-02-27  10:30AM       <FILE>         x", false, "", false, 0},
        ListingLineCase{"01-02-27  10:30AM       <DIR>", false, "", false, 0},
        ListingLineCase{"550 No such folder", false, "", false, 0}, ListingLineCase{"", false, "", false, 0}));

TEST(FtpListing, KeepsServerOrderAcrossLineEnds)
{
    const std::vector<FtpEntry> entries = ParseFtpListing("total 8\r\n"
                                                          "drwxr-xr-x 2 u g 0 Jan 1 00:00 b\r\n"
                                                          "garbage\n"
                                                          "-rw-r--r-- 1 u g 3 Jan 1 00:00 a\n"
                                                          "-rw-r--r-- 1 u g 4 Jan 1 00:00 c");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "a");
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_EQ(entries[2].size, 4u);
}

} // namespace
} // namespace orvia
