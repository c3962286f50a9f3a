// The function tables of the renderer libraries: loading by absolute path
// from one folder only, the prefix of the stored names, index bounds, a
// second load, the library shared by two tables and released once, the file
// version, and the library generation.

#include "gl/RendererVTables.h"
#include "gl/SimRendererSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

using orvia::test::LeanSimRendererFolder;
using orvia::test::SimRendererFolder;

template <class Table>
bool LoadFrom(Table& table, const std::string& folder, const char* file)
{
    table.Folder(folder);
    return table.LoadLibraryA(file);
}

// Whether the library at `path` is loaded in the process (without loading it).
bool IsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(VTableTest, TheStoredPrefixIsRemovedBeforeTheLookup)
{
    GlVTable table;
    ASSERT_TRUE(LoadFrom(table, SimRendererFolder(), kRendererGLLibrary));
    const VTable::Entry plain = table.GetProcAddress("glEnable");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(table.GetProcAddress("VTable_glEnable"), plain);
    EXPECT_EQ(table[GlVTable::Index::glEnable], plain);
    EXPECT_EQ(table.GetProcAddress("VTable_noSuchEntry"), nullptr);
    EXPECT_EQ(table.GetProcAddress(nullptr), nullptr);
    EXPECT_EQ(table.GetProcAddress(std::string(VTable::kMaxNameLength + 1, 'g').c_str()), nullptr);
}

TEST(VTableTest, IndicesOutsideTheListAnswerNull)
{
    PelVTable pel;
    ASSERT_TRUE(LoadFrom(pel, SimRendererFolder(), kRendererGLLibrary));
    EXPECT_NE(pel[0], nullptr);
    EXPECT_NE(pel[static_cast<long>(PelVTable::kCount) - 1], nullptr);
    EXPECT_EQ(pel[-1], nullptr);
    EXPECT_EQ(pel[static_cast<long>(PelVTable::kCount)], nullptr);
    VTable& base = pel;
    EXPECT_EQ(base[-1], nullptr);
    VTable plain;
    EXPECT_EQ(plain[0], nullptr);
}

TEST(VTableTest, EveryNameOfEveryTableIsExportedByTheSimulatedBoard)
{
    PelVTable pel;
    GlVTable gl;
    GluVTable glu;
    PelVideoVTable video;
    ASSERT_TRUE(LoadFrom(pel, SimRendererFolder(), kRendererGLLibrary));
    ASSERT_TRUE(LoadFrom(gl, SimRendererFolder(), kRendererGLLibrary));
    ASSERT_TRUE(LoadFrom(glu, SimRendererFolder(), kRendererGLULibrary));
    ASSERT_TRUE(LoadFrom(video, SimRendererFolder(), kRendererVideoLibrary));
    for (long i = 0; i < static_cast<long>(PelVTable::kCount); ++i)
        EXPECT_NE(pel[i], nullptr) << PelVTable::Name(i);
    for (long i = 0; i < static_cast<long>(GlVTable::kCount); ++i)
        EXPECT_NE(gl[i], nullptr) << GlVTable::Name(i);
    for (long i = 0; i < static_cast<long>(GluVTable::kCount); ++i)
        EXPECT_NE(glu[i], nullptr) << GluVTable::Name(i);
    for (long i = 0; i < static_cast<long>(PelVideoVTable::kCount); ++i)
        EXPECT_NE(video[i], nullptr) << PelVideoVTable::Name(i);
}

TEST(VTableTest, ASecondLoadOfTheSameTableIsRefused)
{
    PelVTable table;
    ASSERT_TRUE(LoadFrom(table, SimRendererFolder(), kRendererGLLibrary));
    EXPECT_FALSE(table.LoadLibraryA(kRendererGLLibrary));
    EXPECT_TRUE(table.Loaded());
}

TEST(VTableTest, TheFileVersionGivesTheVersionTextAndTheBuild)
{
    PelVTable table;
    ASSERT_TRUE(LoadFrom(table, SimRendererFolder(), kRendererGLLibrary));
    EXPECT_STREQ(table.Version(), "2.1.0 ");
    EXPECT_EQ(table.Build(), 345);
    EXPECT_EQ(table.Path(), SimRendererFolder() + "/" + kRendererGLLibrary);
}

TEST(VTableTest, FileVersionTextsSplitAtTheWordBuild)
{
    struct Case
    {
        std::string text;
        std::string version;
        int build;
    };
    const Case cases[] = {
        {"2.1.0 Build 345", "2.1.0 ", 345},
        {"3.0", "3.0", 0},
        {"Build 12", "", 12},
        {"1.0 Build", "1.0 ", 0},
        {"1.0 Build x7", "1.0 ", 0},
        {"1.0 Build 99999999999999999999", "1.0 ", INT_MAX},
        {std::string(300, 'v') + " Build 1", std::string(127, 'v'), 1},
    };
    for (const Case& c : cases) {
        char version[128] = {};
        int build = -1;
        VTable::ParseFileVersion(c.text.c_str(), version, &build);
        EXPECT_EQ(version, c.version) << c.text;
        EXPECT_EQ(build, c.build) << c.text;
    }
}

TEST(VTableTest, TwoTablesOfOneLibraryShareItAndReleaseItOnce)
{
    const std::string path = LeanSimRendererFolder() + "/" + kRendererGLLibrary;
    ASSERT_FALSE(IsLoaded(path)) << "another test left the lean library loaded";
    {
        PelVTable pel;
        GlVTable gl;
        ASSERT_TRUE(LoadFrom(pel, LeanSimRendererFolder(), kRendererGLLibrary));
        ASSERT_TRUE(LoadFrom(gl, LeanSimRendererFolder(), kRendererGLLibrary));
        // The second table found the library loaded: no version was read.
        EXPECT_STREQ(gl.Version(), "");
        EXPECT_EQ(gl.Build(), 0);
        EXPECT_EQ(gl.Path(), "");
        EXPECT_STREQ(pel.Version(), "2.1.0 ");
        EXPECT_TRUE(gl.Free());
        EXPECT_TRUE(IsLoaded(path)) << "the first table still holds the library";
        EXPECT_NE(pel[0], nullptr);
        EXPECT_TRUE(pel.Free());
        EXPECT_TRUE(pel.Free()) << "a second Free releases nothing more";
    }
    EXPECT_FALSE(IsLoaded(path));
}

TEST(VTableTest, TheGenerationFollowsTheTableKind)
{
    PelVTable newer;
    PelVTable older;
    GlVTable gl;
    PelVideoVTable video;
    ASSERT_TRUE(LoadFrom(newer, SimRendererFolder(), kRendererGLLibrary));
    ASSERT_TRUE(LoadFrom(older, LeanSimRendererFolder(), kRendererGLLibrary));
    ASSERT_TRUE(LoadFrom(gl, SimRendererFolder(), kRendererGLLibrary));
    ASSERT_TRUE(LoadFrom(video, SimRendererFolder(), kRendererVideoLibrary));
    EXPECT_TRUE(newer.IsStdCall()) << "exports pelGetVersion";
    EXPECT_FALSE(older.IsStdCall()) << "lacks pelGetVersion";
    EXPECT_FALSE(gl.IsStdCall());
    EXPECT_TRUE(video.IsStdCall());
}

// Libraries load only by absolute path from the table's folder.
TEST(VTableTest, OnlyAPlainFileNameInAnAbsoluteFolderIsLoaded)
{
    orvia::test::TempDir empty;
    struct Case
    {
        std::string folder;
        const char* file;
    };
    const std::string relative = "bin/renderer";
    const Case refused[] = {
        {"", kRendererGLLibrary},                              // no folder configured
        {relative, kRendererGLLibrary},                        // relative folder
        {SimRendererFolder() + "/missing", kRendererGLLibrary}, // no such folder
        {empty.path(), kRendererGLLibrary},                    // folder without the library
        {SimRendererFolder(), "../renderer/pelgl.so"},         // a path, not a file name
        {SimRendererFolder(), "/usr/lib/libGL.so.1"},
        {SimRendererFolder(), ".."},
        {SimRendererFolder(), ""},
        {SimRendererFolder(), nullptr},
    };
    for (const Case& c : refused) {
        PelVTable table;
        EXPECT_FALSE(LoadFrom(table, c.folder, c.file)) << c.folder << " / " << (c.file ? c.file : "(null)");
        EXPECT_FALSE(table.Loaded());
        EXPECT_EQ(table[0], nullptr);
        EXPECT_EQ(table.GetProcAddress("pelCreateContext"), nullptr);
    }
}

// As with the plug-ins, a library that everyone may replace is not loaded:
// neither from a folder writable by everyone nor as a file writable by
// everyone; the same copy in a folder only its owner writes is loaded.
TEST(VTableTest, ALibraryEveryoneMayReplaceIsNotLoaded)
{
    orvia::test::TempDir folder;
    const std::string copy = folder.file(kRendererVideoLibrary);
    std::filesystem::copy_file(SimRendererFolder() + "/" + kRendererVideoLibrary, copy);
    struct Case
    {
        mode_t folderMode;
        mode_t fileMode;
        bool loads;
    };
    const Case cases[] = {
        {0777, 0755, false},
        {01777, 0755, false},
        {0755, 0757, false},
        {0755, 0755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folderMode << " / " << c.fileMode);
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(copy.c_str(), c.fileMode), 0);
        PelVideoVTable table;
        EXPECT_EQ(LoadFrom(table, folder.path(), kRendererVideoLibrary), c.loads);
        EXPECT_EQ(table.Loaded(), c.loads);
        EXPECT_EQ(IsLoaded(copy), c.loads);
        table.Free();
    }
}

} // namespace
