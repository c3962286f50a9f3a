// The sweep of the shared-memory blocks that killed test programs left: only
// the blocks of test namespaces whose process is gone go; a live test
// program's, another namespace's and a name that is no test namespace stay.
// At its end a program removes its own namespace's blocks.

#include "support/IpcBlockSweep.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvia::test {
namespace {

// A process id that no process has: a child that has ended and been reaped.
pid_t DeadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::string ObjectOf(const std::string& space, const std::string& name)
{
    return "orvia-" + std::to_string(geteuid()) + "-" + space + ":" + name;
}

bool MakeBlock(const std::string& object)
{
    const int fd = shm_open(("/" + object).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool sized = ftruncate(fd, 4096) == 0;
    close(fd);
    return sized;
}

bool BlockExists(const std::string& object)
{
    struct stat info {};
    return stat((std::string(kSharedMemoryFolder) + "/" + object).c_str(), &info) == 0;
}

TEST(TestBlockSweep, OnlyTheBlocksOfTestProgramsThatAreGoneAreSwept)
{
    const pid_t dead = DeadPid();
    ASSERT_GT(dead, 0);
    const std::string tag = std::to_string(getpid());
    struct Block {
        std::string object;
        bool swept;
    };
    const std::vector<Block> blocks = {
        {ObjectOf(TestIpcNamespace(dead), "OrviaFB1FrameData" + tag), true},
        {ObjectOf(TestIpcNamespace(dead), "OrviaFB1FrameIndex" + tag), true},
        {ObjectOf(TestIpcNamespace(getpid()), "Live" + tag), false},
        {ObjectOf("studio" + tag, "Other"), false},
        {ObjectOf("test" + tag + "x", "NotATestSpace"), false},
    };
    for (const Block& block : blocks)
        ASSERT_TRUE(MakeBlock(block.object)) << block.object;

    // A test program starting at the same moment sweeps too and may take
    // the dead program's blocks first: what counts is which blocks are left.
    SweepDeadTestBlocks();
    for (const Block& block : blocks)
        EXPECT_EQ(BlockExists(block.object), !block.swept) << block.object;

    // The program's own namespace at its end: its blocks go, no other's.
    EXPECT_GE(RemoveNamespaceBlocks(TestIpcNamespace(getpid())), 1u);
    EXPECT_FALSE(BlockExists(blocks[2].object));
    EXPECT_TRUE(BlockExists(blocks[3].object));
    for (const Block& block : blocks)
        shm_unlink(("/" + block.object).c_str());
}

} // namespace
} // namespace orvia::test
