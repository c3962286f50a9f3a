// A forced exit (a second signal during the shutdown) ends the program at
// once without its destructors: the shared frames it published are removed
// first, so that no "OrviaFB" object of the program's namespace is left in
// /dev/shm for a reader to take for air.

#include "ProgramChild.h"

#include "platform/ipc/SharedMemory.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

namespace orvia::test::forcedexit {

namespace {

using namespace orvia::test::program;

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

TEST(ForcedExit, RemovesTheSharedFramesBeforeTheProgramEnds)
{
    WriteSettings();
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    ASSERT_FALSE(orvia::SharedMemory::Names("OrviaFB").empty()) << "the outputs publish their shared frames";

    // Two signals of their own kinds, so that the second is not merged into
    // the first: the one taken second forces the exit.
    kill(child.pid, SIGTERM);
    kill(child.pid, SIGINT);
    EXPECT_EQ(WaitExit(child.pid), 0);
    const std::string logs = Logs();
    ASSERT_NE(logs.find("Exit forced (a second signal)"), std::string::npos) << logs;
    EXPECT_EQ(Joined(orvia::SharedMemory::Names("OrviaFB")), "");
}

} // namespace

} // namespace orvia::test::forcedexit
