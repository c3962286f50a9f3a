// Line errors of a serial port: the counters that grew become the error
// mask, and the mask the report's text.

#include "remote/LineErrors.h"
#include "remote/SerialPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace orvia::vexlan {
namespace {

TEST(LineErrors, TheReportListsTheErrorsInItsOrder)
{
    struct Case
    {
        uint32_t mask;
        const char* report;
    };
    const Case cases[] = {
        {kLineOverrun, "Comm Error(s) occurred.  Mask 0x2 (Overrun)"},
        {kLineFrame | kLineParity, "Comm Error(s) occurred.  Mask 0xc (Frame,parity)"},
        {kLineRxOver | kLineOverrun | kLineBreak, "Comm Error(s) occurred.  Mask 0x13 (Overrun,rxover,break)"},
        {kLineMode | kLineRxOver, "Comm Error(s) occurred.  Mask 0x8001 (RxOver,mode)"},
        {0x1F | kLineMode, "Comm Error(s) occurred.  Mask 0x801f (Overrun,frame,parity,rxover,break,mode)"},
        {0x20, "Comm Error(s) occurred.  Mask 0x20 ()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineErrorReport(c.mask), c.report) << c.mask;
}

TEST(LineErrors, OnlyCountersThatGrewSinceTheLastLookAreReported)
{
    CLineErrorMonitor monitor;
    LineErrorCounts counts{3, 1, 0, 0, 2};
    EXPECT_EQ(monitor.Update(counts), 0u) << "the first look only takes the counters";
    EXPECT_EQ(monitor.Update(counts), 0u);
    counts.frame = 2;
    counts.bufferOverrun = 1;
    EXPECT_EQ(monitor.Update(counts), kLineFrame | kLineRxOver);
    counts.overrun = 4;
    counts.parity = 9;
    counts.breaks = 3;
    EXPECT_EQ(monitor.Update(counts), kLineOverrun | kLineParity | kLineBreak);
    EXPECT_EQ(monitor.Update(counts), 0u);
}

// A pseudo-terminal keeps no line-error counters: the port says so and the
// reading thread reports nothing.
TEST(LineErrors, APortWithoutCountersSaysSo)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(ptsname(master), *SerialSettings::Parse("9600,n,8,1"), false, &error)) << error;
    LineErrorCounts counts;
    EXPECT_FALSE(port.ReadLineErrors(&counts));
    port.Close();
    close(master);
}

} // namespace
} // namespace orvia::vexlan
