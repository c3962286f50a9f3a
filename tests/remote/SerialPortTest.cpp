// Serial ports on pseudo-terminal pairs: the port thread reads commands from
// the slave side, the test is the automation system on the master side.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/SerialSettings.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "remote/VLThread.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;

// One pseudo-terminal pair: the master end is ours, the slave's path is the
// port's device.
class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
        termios tio {};
        ::tcgetattr(master, &tio);
        cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    ~PtyPair()
    {
        ::close(master);
        ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    void Write(const std::string& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // Reads until `count` bytes came or `limit` (by default a bound for a
    // loaded machine) passed.
    std::string Read(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const
    {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd wait {master, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(master, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (got > 0)
                bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    int master = -1;
    int slave = -1;
    std::string path;
};

class SerialPortTest : public ::testing::Test
{
protected:
    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
};

TEST(SerialSettingsTest, PortTextBecomesTermiosSettings)
{
    const std::optional<SerialSettings> settings = SerialSettings::Parse("9600,e,7,2,x");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->baud, 9600);
    EXPECT_EQ(settings->parity, 2);
    EXPECT_EQ(settings->dataBits, 7);
    EXPECT_EQ(settings->stopBits, 2);
    EXPECT_EQ(settings->flow, SerialSettings::kFlowXonXoff);
    termios tio {};
    ASSERT_TRUE(settings->Apply(tio));
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_TRUE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & PARODD);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_iflag & IXON);
    EXPECT_TRUE(tio.c_iflag & IXOFF);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
}

TEST(SerialSettingsTest, PortTexts)
{
    struct Case
    {
        const char* text;
        bool valid;
        int32_t parity;
        int32_t stopBits;
        int32_t flow;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, 0, 0, SerialSettings::kFlowNone},
        {"19200,O,8,1.5,p", true, 1, 1, SerialSettings::kFlowHardware},
        {"4800,m,8,1", true, 3, 0, SerialSettings::kFlowNone},
        {"4800,s,8,1", true, 4, 0, SerialSettings::kFlowNone},
        {"9600,n,8,1,q", false, 0, 0, 0},
        {"9600,z,8,1", false, 0, 0, 0},
        {"9600,n,8,3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"fast", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string diagnostic;
        const std::optional<SerialSettings> settings = SerialSettings::Parse(c.text, &diagnostic);
        ASSERT_EQ(settings.has_value(), c.valid) << c.text;
        if (!settings) {
            EXPECT_NE(diagnostic.find("Failed to convert registry key"), std::string::npos) << c.text;
            continue;
        }
        EXPECT_EQ(settings->parity, c.parity) << c.text;
        EXPECT_EQ(settings->stopBits, c.stopBits) << c.text;
        EXPECT_EQ(settings->flow, c.flow) << c.text;
    }
}

TEST_F(SerialPortTest, OpenedPortCarriesTheLineSettings)
{
    PtyPair pty;
    CVLThread port(processor, 1, false);
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("9600,e,7,2,x")));
    // A pseudo terminal keeps eight bits without parity whatever it is
    // told; speed, stop bits and flow control stay as set.
    termios tio {};
    ASSERT_EQ(::tcgetattr(port.Descriptor(), &tio), 0);
    EXPECT_EQ(cfgetispeed(&tio), B9600);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_iflag & IXON);
}

TEST_F(SerialPortTest, MissingDeviceLeavesThePortClosedWithItsReason)
{
    CVLThread port(processor, 2, false);
    EXPECT_FALSE(port.Open("/nonexistent/tty", *SerialSettings::Parse("9600,n,8,1")));
    EXPECT_NE(port.Diagnostic().find("Not able to open /nonexistent/tty"), std::string::npos);
}

TEST_F(SerialPortTest, CommandsAndRepliesTravelOnThePort)
{
    PtyPair pty;
    mainFrame.readableMessages = {"1234"};
    CVLThread port(processor, 1, false);
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("9600,n,8,1")));
    port.Start();
    pty.Write("Y\\9\\\\a6\r");
    EXPECT_EQ(pty.Read(10), "0000200c\r\n");
    pty.Write("Y\\9\\\\a7\r");
    EXPECT_EQ(pty.Read(10), "0000400b\r\n");
    pty.Write("Y\\12");
    pty.Write("34\xF8\\\\\r");
    EXPECT_EQ(pty.Read(3), "*\r\n");
    pty.Write("V\\0\\\\\r");
    EXPECT_EQ(pty.Read(14), "*\r\n*V\\00\\\\f4\r\n");
    port.Stop();
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 1234 fb1"}));
}

// Stopping a port while its command waits for a play whose limit is far
// away ends the wait: the command answers 0x41CD on the port and the stop
// returns.
TEST_F(SerialPortTest, StoppingThePortEndsTheWaitOfItsCommand)
{
    PtyPair pty;
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = INT_MAX;
    processor.SetPlayDoneLimit(3600000);
    CVLThread port(processor, 1, false);
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("9600,n,8,1")));
    port.Start();
    pty.Write("Y\\7\xF8\\\\\r");
    while (frameBuffers.busyPolls > INT_MAX - 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    port.Stop();
    EXPECT_EQ(pty.Read(10), "000041cd\r\n");
    EXPECT_TRUE(mainFrame.TakeCalls().empty()) << "nothing was read";
}

TEST_F(SerialPortTest, OverlongInputOnThePort)
{
    PtyPair pty;
    mainFrame.readableMessages = {"8"};
    CVLThread port(processor, 1, false);
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("115200,n,8,1")));
    port.Start();
    pty.Write(std::string(16384, 'x'));
    pty.Write("Y\\8\xF8\\\\\r");
    EXPECT_EQ(pty.Read(13), "00004130\r\n*\r\n");
    port.Stop();
}

TEST_F(SerialPortTest, ReplyGoesOutOnThePortTheCommandCameOn)
{
    PtyPair first;
    PtyPair second;
    RemoteSettings settings;
    settings.serialPort = 3;
    settings.portDevices[0] = first.path;
    settings.portDevices[1] = second.path;
    CVLPortManager manager(processor);
    ASSERT_TRUE(manager.Start(settings));
    EXPECT_EQ(manager.Label(), "VL-D");
    second.Write("V\\0\\\\\r");
    EXPECT_EQ(second.Read(14), "*\r\n*V\\00\\\\f4\r\n");
    first.Write("Q\\\\\r");
    EXPECT_EQ(first.Read(11), "*V\\00\\\\f4\r\n");
    EXPECT_EQ(second.Read(1, std::chrono::milliseconds(100)), "");
    manager.StopAll();
}

TEST_F(SerialPortTest, BothPortsWithOneMissingOpenNeither)
{
    PtyPair first;
    RemoteSettings settings;
    settings.serialPort = 3;
    settings.portDevices[0] = first.path;
    settings.portDevices[1] = "/nonexistent/tty";
    CVLPortManager manager(processor);
    EXPECT_FALSE(manager.Start(settings));
    EXPECT_EQ(manager.Port(1), nullptr);
    EXPECT_EQ(manager.Port(2), nullptr);
    EXPECT_NE(manager.Label().find("Not able to open"), std::string::npos);
}

TEST_F(SerialPortTest, UnknownFlowLetterLeavesThePortUnopened)
{
    PtyPair pty;
    RemoteSettings settings;
    settings.serialPort = 1;
    settings.portDevices[0] = pty.path;
    settings.portSettings[0] = "9600,n,8,1,q";
    CVLPortManager manager(processor);
    EXPECT_FALSE(manager.Start(settings));
    EXPECT_NE(manager.Diagnostic().find("Failed to convert registry key"), std::string::npos);
}

TEST_F(SerialPortTest, RecallKeypadShowsTheNumberOnItsPort)
{
    PtyPair pty;
    CVLThread port(processor, 2, true);
    port.SetKeypadStartDelay(std::chrono::milliseconds(0));
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("9600,n,8,1")));
    termios tio {};
    ASSERT_EQ(::tcgetattr(port.Descriptor(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    port.Start();
    const size_t record = 24;
    const std::string start = pty.Read(5 * record);
    ASSERT_EQ(start.size(), 5 * record);
    EXPECT_EQ(start.substr(2 * record + 4, 20), "Initializing...     ");
    pty.Write("123");
    const std::string lines = pty.Read(3 * record);
    ASSERT_EQ(lines.size(), 3 * record);
    EXPECT_EQ(lines.substr(2 * record), std::string("\xFE\x47\x01\x01") + "FB:1    MSG:123     ");
    port.Stop();
}

TEST_F(SerialPortTest, WriteToAClosedPortFails)
{
    CVLThread port(processor, 1, false);
    EXPECT_FALSE(port.Send("*\r\n", 3));
}

// A reply the line cannot take (its output is suspended, as a device's
// flow control does) is a failed write, not a sent one; once the output
// runs again replies go out.
TEST_F(SerialPortTest, AWriteTheLineCannotTakeFails)
{
    PtyPair pty;
    CVLThread port(processor, 1, false);
    ASSERT_TRUE(port.Open(pty.path, *SerialSettings::Parse("9600,n,8,1")));
    ASSERT_EQ(::tcflow(port.Descriptor(), TCOOFF), 0);
    EXPECT_FALSE(port.Send("*\r\n", 3));
    ASSERT_EQ(::tcflow(port.Descriptor(), TCOON), 0);
    EXPECT_TRUE(port.Send("*\r\n", 3));
    EXPECT_EQ(pty.Read(3), "*\r\n");
}

} // namespace
