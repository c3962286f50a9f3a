// The PCI time-code board over the simulated driver: a library lacking one
// entry is refused and unloaded; the probe, the identification and status
// reads and the commands the status asks for, in their order; a board
// reopened after a failed start stays not present; packed BCD time codes.

#include "output/timecode/PciTimecodeBoard.h"
#include "platform/library/CheckedLibrary.h"
#include "support/SimLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

using output::CPciTimecodeBoard;

std::string SimTimecodeFolder()
{
    return buildDir() + "/bin/timecode";
}

CPciTimecodeBoard::LibraryOpener OpenFrom(const std::string& folder)
{
    return [folder](std::string* error) {
        CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
        return CCheckedLibrary::Open(folder + "/AEC_NTTC.so", folder, "test folder", &failure, error);
    };
}

// Holds the simulated driver loaded, so that its knobs are set before the
// board's construction probes it.
class PciTimecodeBoardTest : public ::testing::Test
{
protected:
    PciTimecodeBoardTest() : m_handle(::dlopen((SimTimecodeFolder() + "/AEC_NTTC.so").c_str(), RTLD_NOW))
    {
        sim.ClearRecord();
        sim.Set("board", 1);
        sim.Set("status", 0x10);
        sim.Set("fixedTime", -1);
        sim.Set("failStatusRead", 0);
    }
    ~PciTimecodeBoardTest() override
    {
        if (m_handle)
            ::dlclose(m_handle);
    }

    std::unique_ptr<CPciTimecodeBoard> MakeBoard()
    {
        return std::make_unique<CPciTimecodeBoard>(OpenFrom(SimTimecodeFolder()),
                                                   [this](std::chrono::milliseconds time) {
                                                       waits.push_back(time.count());
                                                   });
    }

    SimLibrary sim{SimTimecodeFolder() + "/AEC_NTTC.so", "aecSim"};
    std::vector<long long> waits;

private:
    void* m_handle;
};

TEST_F(PciTimecodeBoardTest, ALibraryWithoutTheInterruptCodeEntryIsRefusedAndUnloaded)
{
    const std::string folder = buildDir() + "/tests/timecode-nointcode";
    const std::string path = folder + "/AEC_NTTC.so";
    CPciTimecodeBoard board(OpenFrom(folder), [](std::chrono::milliseconds) {});
    EXPECT_FALSE(board.IsPresent());
    EXPECT_FALSE(board.LoadError().empty());
    EXPECT_EQ(::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    uint32_t timeCode = 99;
    EXPECT_FALSE(board.ReadTimeCode(&timeCode));
    EXPECT_EQ(timeCode, 99u);
}

TEST_F(PciTimecodeBoardTest, StatusBitsChooseFlagsAndCommands)
{
    struct Case
    {
        int status;
        uint32_t flagA, flagB, flagC;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {0x10, 1, 0, 0, {"COMMAND 0x2 0", "COMMAND 0x2F 0"}},
        {0x80, 0, 1, 1, {"COMMAND 0x2 0", "COMMAND 0x2F 0", "COMMAND 0x48 0"}},
        {0x40, 1, 0, 1, {"COMMAND 0x2 0", "COMMAND 0x2F 0"}},
        {0x20, 0, 1, 1, {"COMMAND 0x2 0", "COMMAND 0x2F 0", "COMMAND 0x48 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        sim.ClearRecord();
        sim.Set("status", c.status);
        waits.clear();
        const auto board = MakeBoard();
        ASSERT_TRUE(board->IsPresent());
        EXPECT_EQ(board->BoardAddress(), 0x1000);
        EXPECT_EQ(board->Identification(), 0x5A);
        EXPECT_EQ(board->FlagA(), c.flagA);
        EXPECT_EQ(board->FlagB(), c.flagB);
        EXPECT_EQ(board->FlagC(), c.flagC);
        std::vector<std::string> expected = {"CHECK_BOARD 0x1000", "READ 0x3EF", "READ 0x8"};
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        expected.push_back("WRITE 0x2E 7");
        EXPECT_EQ(sim.Lines(), expected);
        EXPECT_EQ(waits, (std::vector<long long>{400}));
    }
}

TEST_F(PciTimecodeBoardTest, AFailedStatusReadStopsTheProgramming)
{
    sim.Set("failStatusRead", 1);
    const auto board = MakeBoard();
    EXPECT_TRUE(board->IsPresent());
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"CHECK_BOARD 0x1000", "READ 0x3EF", "READ 0x8"}));
    EXPECT_TRUE(waits.empty());
}

TEST_F(PciTimecodeBoardTest, ReopenAfterAFailedStartStaysNotPresent)
{
    sim.Set("board", 0);
    const auto board = MakeBoard();
    EXPECT_FALSE(board->IsPresent());
    sim.Set("board", 1);
    sim.ClearRecord();
    EXPECT_TRUE(board->Reopen());
    EXPECT_FALSE(board->IsPresent());
    EXPECT_EQ(sim.LinesStartingWith("WRITE"), (std::vector<std::string>{"WRITE 0x2E 7"}));
    uint32_t timeCode = 0;
    EXPECT_FALSE(board->ReadTimeCode(&timeCode));
}

TEST_F(PciTimecodeBoardTest, ReadsThePackedTimeCode)
{
    sim.Set("fixedTime", 0x12345629);
    const auto board = MakeBoard();
    uint32_t timeCode = 0;
    ASSERT_TRUE(board->ReadTimeCode(&timeCode));
    EXPECT_EQ(timeCode, 0x12345629u);
    const output::BcdTimeCode parts = output::DecodeBcdTimeCode(timeCode);
    EXPECT_EQ(parts.hours, 12);
    EXPECT_EQ(parts.minutes, 34);
    EXPECT_EQ(parts.seconds, 56);
    EXPECT_EQ(parts.frames, 29);
}

TEST(PciTimecodeBoardLibrary, NoLibraryLeavesTheBoardAbsent)
{
    CPciTimecodeBoard board(OpenFrom(buildDir() + "/no-such-folder"));
    EXPECT_FALSE(board.IsPresent());
    EXPECT_FALSE(board.Reopen());
}

} // namespace
} // namespace orvia::test
