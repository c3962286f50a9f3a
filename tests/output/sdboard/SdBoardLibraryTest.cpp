// The load of the SD board library: its drivers, the folders it comes from,
// a library without boards, and the board search's count over the
// simulated boards.

#include "output/sdboard/SdBoardLibrary.h"

#include "support/LogCapture.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using orvia::CSdBoardLibrary;
using orvia::SdBoardSettings;
using orvia::test::SimSdBoards;

// Settings over the simulated library with a driver list of our own.
struct LoadCase
{
    const char* name;
    const char* drivers;     // the driver list's lines
    bool libraryInFolder;    // the library folder holds the simulated library
    int32_t boards;          // simulated boards
    int32_t expected;
};

TEST(SdBoardLibrary, LoadAnswersByWhatIsMissing)
{
    const LoadCase cases[] = {
        {"both drivers", "tmman 1 0 - Live 0x0\nPelmarLMem 2 0 - Live 0x0\n", true, 2, CSdBoardLibrary::kLoaded},
        {"one driver", "tmman 1 0 - Live 0x0\n", true, 2, CSdBoardLibrary::kDriversMissing},
        {"no library", "tmman 1\npelmarlmem 2\n", false, 2, CSdBoardLibrary::kLibraryMissing},
        {"no boards", "tmman 1\npelmarlmem 2\n", true, 0, CSdBoardLibrary::kNotLoadable},
    };
    for (const LoadCase& c : cases) {
        orvia::test::TempDir program;
        orvia::test::TempDir empty;
        SdBoardSettings settings;
        settings.programFolder = program.path();
        settings.libraryFolder = c.libraryInFolder ? SimSdBoards::Folder() : empty.path();
        settings.driverList = program.file("modules");
        std::ofstream(settings.driverList) << c.drivers;
        settings.simulatedBoards = c.boards;
        CSdBoardLibrary& library = CSdBoardLibrary::Process();
        EXPECT_EQ(library.Load(settings), c.expected) << c.name;
        EXPECT_EQ(library.IsLoaded(), c.expected == CSdBoardLibrary::kLoaded) << c.name;
        if (c.expected == CSdBoardLibrary::kLoaded) {
            EXPECT_EQ(library.BoardCount(), c.boards);
        } else {
            for (int32_t i = 0; i < orvia::CSdBoardEntries::kEntryCount; ++i)
                EXPECT_EQ(library.Entries().EntryAt(i), nullptr) << c.name << " " << i;
        }
        library.Unload();
        EXPECT_FALSE(SimSdBoards::Loaded()) << c.name << ": the library left the process";
    }
}

TEST(SdBoardLibrary, TheFailuresAreLoggedOnTheSplashChannel)
{
    orvia::test::LogCapture log;
    orvia::test::TempDir program;
    SdBoardSettings settings;
    settings.programFolder = program.path();
    settings.driverList = program.file("none");
    EXPECT_EQ(CSdBoardLibrary::Process().Load(settings), CSdBoardLibrary::kDriversMissing);
    std::ofstream(program.file("modules")) << "tmman\npelmarlmem\n";
    settings.driverList = program.file("modules");
    EXPECT_EQ(CSdBoardLibrary::Process().Load(settings), CSdBoardLibrary::kLibraryMissing);
    EXPECT_EQ(log.Count("SplashScreen", "TriMedia or PelmarLMem drivers not found"), 1u);
    EXPECT_EQ(log.Count("SplashScreen", "VIZBlix DLL not found"), 1u);
}

TEST(SdBoardLibrary, ALibraryInAFolderWritableByEveryoneIsNotLoaded)
{
    orvia::test::TempDir program;
    const std::string copy = program.file(CSdBoardLibrary::kLibraryName);
    std::filesystem::copy_file(SimSdBoards::Folder() + "/" + CSdBoardLibrary::kLibraryName, copy);
    ::chmod(program.path().c_str(), 0777);
    std::ofstream(program.file("modules")) << "tmman\npelmarlmem\n";
    SdBoardSettings settings;
    settings.programFolder = program.path();
    settings.driverList = program.file("modules");
    settings.simulatedBoards = 1;
    EXPECT_EQ(CSdBoardLibrary::Process().Load(settings), CSdBoardLibrary::kNotLoadable);
    ::chmod(program.path().c_str(), 0700);
    EXPECT_EQ(CSdBoardLibrary::Process().Load(settings), CSdBoardLibrary::kLoaded);
    CSdBoardLibrary::Process().Unload();
}

TEST(SdBoardLibrary, TheSimulatedBoardsSettingChoosesTheSimulatedLibrary)
{
    SimSdBoards sim(3);
    const SdBoardSettings settings = SdBoardSettings::Read();
    EXPECT_EQ(settings.simulatedBoards, 3);
    EXPECT_EQ(settings.DriverListPath(), SimSdBoards::Folder() + "/modules");
    EXPECT_EQ(CSdBoardLibrary::Process().CountBoards(settings), 3);
    EXPECT_FALSE(CSdBoardLibrary::Process().IsLoaded()) << "a count alone does not keep the library";
    SdBoardSettings real;
    EXPECT_EQ(real.DriverListPath(), "/proc/modules");
}

} // namespace
