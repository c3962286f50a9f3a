// The squeezer library's binding: the nine required entry points, the
// library freed when one is missing, a second load that loads nothing.

#include "output/sdboard/SqueezerLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using orvia::SqueezerLibrary;

// A program folder with the test library copied in as "Squeezer.so".
struct SqueezerFolder
{
    explicit SqueezerFolder(const char* built)
    {
        std::filesystem::copy_file(orvia::test::buildDir() + "/tests/testsqueezers/" + built + ".so",
                                   dir.file(SqueezerLibrary::kDefaultFileName));
    }
    orvia::test::TempDir dir;
};

TEST(SqueezerLibrary, TheNineRequiredNamesAloneLoadAndASecondLoadLoadsNothing)
{
    SqueezerFolder folder("squeezer_full");
    SqueezerLibrary library(folder.dir.path(), SqueezerLibrary::kDefaultFileName);
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_NE(library.Entry(13), nullptr) << "SqueezerRFXResume";
    EXPECT_EQ(library.Entry(6), nullptr) << "SqueezerReadRegister is optional";
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(library.LoadCount(), 1);
    library.Unload();
    EXPECT_FALSE(library.IsHeld());
}

TEST(SqueezerLibrary, ALibraryLackingRFXResumeIsFreedAndABadNameIsRefused)
{
    SqueezerFolder folder("squeezer_no_resume");
    SqueezerLibrary library(folder.dir.path(), SqueezerLibrary::kDefaultFileName);
    EXPECT_FALSE(library.Load());
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.IsHeld());
    EXPECT_EQ(library.Entry(0), nullptr);

    SqueezerLibrary missing(folder.dir.path(), "Nothing.so");
    EXPECT_FALSE(missing.Load());
    SqueezerLibrary elsewhere(folder.dir.path(), "../Squeezer.so");
    EXPECT_FALSE(elsewhere.Load()) << "only a name in the program folder";
}

} // namespace
