// A second `orvia <file>` of the same user, while an Orvia with its windows
// runs: the second start hands the open to the running one over the session
// bus, prints that it did and ends with exit code 0, and the running one
// opens the message. Both are the program itself, on a session bus of the
// test's own: the case runs only under the CTest entry that gives it one
// (dbus-run-session, ORVIA_TEST_OWN_SESSION_BUS); anywhere else it is
// skipped, so that it never reaches a desktop's bus or its Orvia.

#include "GroupMessage.h"
#include "ProgramChild.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orvia::test::shellopen {

namespace {

using namespace orvia::test::program;

bool ShellOpenOwnBus()
{
    const char* marker = std::getenv("ORVIA_TEST_OWN_SESSION_BUS");
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return marker && address && std::strncmp(address, "unix:", 5) == 0;
}

TEST(ShellOpenHandOver, ASecondStartHandsItsFileToTheRunningOrviaAndEnds)
{
    if (!ShellOpenOwnBus())
        GTEST_SKIP() << "needs a session bus of its own (the dbus-run-session entry app.ShellOpenHandOverSession)";
    TempDir messages;
    const std::string file = messages.file("00000007.orv");
    ASSERT_TRUE(WriteGroupMessage(file, 3));
    WriteSettings();
    const std::vector<std::string> windows = {"DISPLAY=:offscreen", "QT_QPA_PLATFORM=offscreen",
                                              "EGL_PLATFORM=surfaceless"};
    Child running = Start({}, windows);
    const ChildGuard runningGuard{running};
    ASSERT_GT(running.pid, 0);
    ASSERT_TRUE(WaitForLog("The shell open is served on the session bus")) << Logs();

    Child second = Start({file}, windows);
    const ChildGuard secondGuard{second};
    ASSERT_GT(second.pid, 0);
    const std::string said = ReadUntil(second.out, "in the running Orvia");
    EXPECT_NE(said.find("Opened \"" + file + "\" in the running Orvia"), std::string::npos) << said;
    EXPECT_EQ(WaitExit(second.pid), 0);
    EXPECT_TRUE(WaitForLog("Open handed over from another start: " + file)) << Logs();
    EXPECT_TRUE(WaitForLog("Opening " + file + " as message")) << Logs();

    kill(running.pid, SIGTERM);
    EXPECT_EQ(WaitExit(running.pid), 0);
}

} // namespace

} // namespace orvia::test::shellopen
