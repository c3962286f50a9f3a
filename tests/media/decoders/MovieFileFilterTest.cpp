// The movie file dialog's filter: entries from extensions or short names,
// the double NUL at the end, and a capacity it never passes.

#include "media/decoders/ffmpeg/MovieFileFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct FilterEntryCase
{
    const char* longName;
    const char* extensions;
    const char* shortName;
    std::string entry; // empty: no entry
};

TEST(MovieFileFilter, EntriesComeFromExtensionsOrShortNames)
{
    const FilterEntryCase cases[] = {
        {"Matroska", "mkv,mka", "matroska", "Matroska (*.mkv;*.mka)\0*.mkv;*.mka\0"s},
        {"Matroska", "", "matroska", "Matroska (*.mkv;*.mka;*.mk3d;*.mks)\0*.mkv;*.mka;*.mk3d;*.mks\0"s},
        {"Raw", "", "raw", "Raw (*.raw)\0*.raw\0"s},
        {"Long", "", "toolong", ""},
        {"Star", "*.x,y", "star", "Star (*.x;*.y)\0*.x;*.y\0"s},
    };
    for (const FilterEntryCase& c : cases) {
        SCOPED_TRACE(c.longName + std::string(" ") + c.shortName);
        std::string filter;
        EXPECT_EQ(orvia::AppendMovieFilterEntry(filter, c.longName, c.extensions, c.shortName, 4096),
                  !c.entry.empty());
        EXPECT_EQ(filter, c.entry);
    }
}

TEST(MovieFileFilter, TheWholeFilterEndsInTwoNulsWithinItsCapacity)
{
    const std::string filter = orvia::BuildMovieFileFilter(32768);
    ASSERT_GT(filter.size(), 2u);
    EXPECT_EQ(filter.rfind("All Files (*.*)\0*.*\0"s, 0), 0u);
    EXPECT_EQ(filter.substr(filter.size() - 2), "\0\0"s);
    EXPECT_NE(filter.find("*.mov"), std::string::npos);
    EXPECT_LE(filter.size(), 32768u);
    // The shortest entry takes 12 bytes: in 30 only "All Files" fits.
    EXPECT_EQ(orvia::BuildMovieFileFilter(30), "All Files (*.*)\0*.*\0\0"s);
    const std::string part = orvia::BuildMovieFileFilter(300);
    EXPECT_LE(part.size(), 300u);
    EXPECT_EQ(part.substr(part.size() - 2), "\0\0"s);
    EXPECT_GT(part.size(), 30u);
}

} // namespace
