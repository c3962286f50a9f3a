// The telnet server on a free loopback port, driven by plain socket clients.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/HostFilter.h"
#include "remote/TelnetServer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "platform/registry/RegistryStore.h"
#include "remote/RemoteSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;

class Client
{
public:
    explicit Client(uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~Client() { ::close(fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Write(const std::string& bytes) const { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Reads until `text` has arrived in full (or `limit`, a bound for a
    // loaded machine, passed); what came.
    std::string ReadUntil(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (!ReadSome(50))
                break;
        }
        std::string bytes;
        bytes.swap(m_bytes);
        return bytes;
    }

    // Whether the server closed the connection within `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
            if (!ReadSome(20))
                return true;
        return false;
    }

    // Whether the server has not closed the connection yet (keeps what came).
    bool StillOpen() { return ReadSome(0); }

    int fd = -1;
    bool connected = false;

private:
    // False when the connection ended.
    bool ReadSome(int waitMs)
    {
        pollfd wait {fd, POLLIN, 0};
        if (::poll(&wait, 1, waitMs) <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        m_bytes.append(buffer, static_cast<size_t>(got));
        return true;
    }

    std::string m_bytes;
};

class TelnetServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTelnetServer::Options options;
        options.port = 0;
        options.refuseDelay = std::chrono::milliseconds(2000);
        ASSERT_TRUE(server.Start(options, nullptr));
    }

    std::string Welcome() const { return "Welcome to the PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + "\r\n\r\n"; }

    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
    CTelnetServer server{processor};
};

TEST_F(TelnetServerTest, GreetsAndTakesCommandsLikeASerialPort)
{
    mainFrame.readableMessages = {"1234"};
    Client client(server.Port());
    ASSERT_TRUE(client.connected);
    EXPECT_EQ(client.ReadUntil(Welcome()), Welcome());
    EXPECT_EQ(processor.LastOutput().text, Welcome()) << "the greeting is the last output";
    client.Write("Y\\1234\xF8\\\\\r");
    EXPECT_EQ(client.ReadUntil("*\r\n"), "*\r\n");
    client.Write("Y\\9\\\\a7\r");
    EXPECT_EQ(client.ReadUntil("\r\n"), "0000400b\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 1234 fb1"}));
}

TEST_F(TelnetServerTest, CommandSplitOverTwoSegmentsIsOneCommand)
{
    Client client(server.Port());
    client.ReadUntil(Welcome());
    client.Write("V\\0");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Write("\\\\\r");
    EXPECT_EQ(client.ReadUntil("f4\r\n"), "*\r\n*V\\00\\\\f4\r\n");
}

TEST_F(TelnetServerTest, SecondClientIsRefusedAndClosedWhileTheFirstStays)
{
    Client first(server.Port());
    EXPECT_EQ(first.ReadUntil(Welcome()), Welcome());
    Client second(server.Port());
    const std::string inUse = "PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + " already in use \r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second.ReadUntil(inUse), inUse);
    // The first session is served while the second waits for its close.
    first.Write("V\\0\\\\\r");
    EXPECT_EQ(first.ReadUntil("f4\r\n"), "*\r\n*V\\00\\\\f4\r\n");
    EXPECT_TRUE(second.StillOpen()) << "the first session waited for the refusal of the second";
    EXPECT_TRUE(second.ClosedWithin(std::chrono::seconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_EQ(server.RefusedCount(), 0u);
    first.Write("V\\0\\\\\r");
    EXPECT_EQ(first.ReadUntil("f4\r\n"), "*\r\n*V\\00\\\\f4\r\n");
}

TEST_F(TelnetServerTest, ClosingTheClientEndsTheSessionAndFreesTheServer)
{
    {
        Client client(server.Port());
        client.ReadUntil(Welcome());
        EXPECT_EQ(server.PeerName(), "127.0.0.1");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server.HasSession() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server.HasSession());
    Client next(server.Port());
    EXPECT_EQ(next.ReadUntil(Welcome()), Welcome());
}

// A client that takes nothing: a send that cannot finish marks the session
// for reset, and the mark wakes the server, which closes it without waiting
// for more input.
TEST_F(TelnetServerTest, ASessionWhoseSendCannotFinishIsClosedByTheServer)
{
    Client client(server.Port());
    const int small = 4096;
    ::setsockopt(client.fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    client.ReadUntil(Welcome());
    ASSERT_TRUE(server.HasSession());
    const std::string flood(64 << 20, 'x');
    EXPECT_FALSE(server.Send(flood.data(), flood.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server.HasSession() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server.HasSession());
}

TEST(HostFilterTest, LoopbackAlwaysOthersOnlyWhenListed)
{
    auto v4 = [](const char* text) {
        sockaddr_storage storage {};
        auto& address = reinterpret_cast<sockaddr_in&>(storage);
        address.sin_family = AF_INET;
        inet_pton(AF_INET, text, &address.sin_addr);
        return storage;
    };
    auto v6 = [](const char* text) {
        sockaddr_storage storage {};
        auto& address = reinterpret_cast<sockaddr_in6&>(storage);
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &address.sin6_addr);
        return storage;
    };
    const HostFilter none;
    EXPECT_TRUE(none.Allows(v4("127.0.0.1")));
    EXPECT_TRUE(none.Allows(v4("127.1.2.3")));
    EXPECT_TRUE(none.Allows(v6("::1")));
    EXPECT_TRUE(none.Allows(v6("::ffff:127.0.0.1")));
    EXPECT_FALSE(none.Allows(v4("192.168.1.20")));
    EXPECT_FALSE(none.Allows(v6("fe80::1")));
    const HostFilter listed("192.168.1.20, fe80::1;bogus");
    EXPECT_TRUE(listed.Allows(v4("192.168.1.20")));
    EXPECT_TRUE(listed.Allows(v6("::ffff:192.168.1.20")));
    EXPECT_TRUE(listed.Allows(v6("fe80::1")));
    EXPECT_FALSE(listed.Allows(v4("192.168.1.21")));
    EXPECT_EQ(listed.Rejected(), (std::vector<std::string>{"bogus"}));
    // An entry written as an IPv4 address in IPv6 form allows that peer
    // whichever way it connects.
    const HostFilter mapped("::ffff:10.1.2.3");
    EXPECT_TRUE(mapped.Rejected().empty());
    EXPECT_TRUE(mapped.Allows(v6("::ffff:10.1.2.3")));
    EXPECT_TRUE(mapped.Allows(v4("10.1.2.3")));
    EXPECT_FALSE(mapped.Allows(v4("10.1.2.4")));
}

TEST(TelnetListenTest, BadListenAddressIsRefusedAndNamed)
{
    CVLCmdProcess processor;
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.listenAddress = "not-an-address";
    options.port = 0;
    std::string error;
    EXPECT_FALSE(server.Start(options, &error));
    EXPECT_NE(error.find("Telnet Listen Address"), std::string::npos);
}

TEST(TelnetListenTest, PortInUseIsReportedWithTheSetting)
{
    CVLCmdProcess processor;
    CTelnetServer first(processor);
    CTelnetServer::Options options;
    options.port = 0;
    ASSERT_TRUE(first.Start(options, nullptr));
    CTelnetServer second(processor);
    options.port = first.Port();
    std::string error;
    EXPECT_FALSE(second.Start(options, &error));
    EXPECT_NE(error.find("Telnet Connection Could Not Be Initialized!"), std::string::npos);
    EXPECT_NE(error.find("\"Telnet Port\""), std::string::npos);
}

TEST(TelnetPortManagerTest, TelnetOnlyStartsTheServerOnLoopback)
{
    FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot(&mainFrame);
    CVLCmdProcess processor;
    CVLPortManager manager(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    // The client below reads while this thread waits: telnet on its own thread.
    settings.synchronousTelnet = false;
    ASSERT_TRUE(manager.Start(settings));
    EXPECT_EQ(manager.Label(), "VL-T");
    ASSERT_NE(manager.Telnet(), nullptr);
    Client client(manager.Telnet()->Port());
    client.ReadUntil("\r\n\r\n");
    manager.SendCommand("*U\\@a\\b\\E1\\\\");
    EXPECT_NE(client.ReadUntil("\r\n").find("*U\\@a\\b\\E1\\\\"), std::string::npos);
    EXPECT_TRUE(manager.TransmitTo("TELNET", "hello"));
    EXPECT_EQ(client.ReadUntil("hello\r\n"), "hello\r\n");
    EXPECT_FALSE(manager.TransmitTo("com2", "hello"));
    // Event lines go out only while "Xmit Pro Events" is set.
    EXPECT_FALSE(manager.SendProEvent(3, "Wipe"));
    processor.SetProEvents(true);
    EXPECT_TRUE(manager.SendProEvent(3, "Wipe"));
    std::string line = "V\\03\\T\\Wipe\\\\";
    orvia::vexlan::AppendChecksum(line);
    EXPECT_EQ(client.ReadUntil("\r\n"), line + "\r\n");
    EXPECT_TRUE(manager.SendUpdateEvent("Title", "Text1", 4));
    line = "*U\\@Title\\Text1\\E4\\\\";
    orvia::vexlan::AppendChecksum(line);
    EXPECT_EQ(client.ReadUntil("\r\n"), line + "\r\n");
}

// The timer the kernel runs on the server's side of the connection from
// `clientPort` to `serverPort` (the "tr" column of /proc/net/tcp: 0 none,
// 1 retransmit, 2 keep-alive); -1 when the connection is not listed.
int ServerSideTimer(uint16_t serverPort, uint16_t clientPort)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);   // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer;
        fields >> slot >> local >> remote >> state >> queues >> timer;
        const auto port = [](const std::string& address) {
            return static_cast<uint16_t>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
        };
        if (port(local) == serverPort && port(remote) == clientPort)
            return std::stoi(timer.substr(0, timer.find(':')), nullptr, 16);
    }
    return -1;
}

uint16_t LocalPort(int fd)
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A client that goes silent holds the only session no longer than the
// "Telnet Idle Limit" (seconds, here 1): it is closed with the goodbye and
// the next client is greeted. While it is connected its socket has TCP
// keep-alive, so a client whose machine went away is found out too.
TEST(TelnetPortManagerTest, ASilentSessionIsClosedAfterTheIdleLimitAndTheNextClientIsServed)
{
    FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot(&mainFrame);
    orvia::test::TempDir folder;
    CRegistryStore store(folder.file("registry.reg"));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), RemoteSettings::kTelnetOnly);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), 0);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Synchronous Telnet"), 0);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Idle Limit"), 1);
    CVLCmdProcess processor;
    CVLPortManager manager(processor);
    orvia::test::LogCapture log;
    ASSERT_TRUE(manager.Start(RemoteSettings::Read(store)));
    ASSERT_NE(manager.Telnet(), nullptr);
    const uint16_t port = manager.Telnet()->Port();
    const std::string welcome = "Welcome to the PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + "\r\n\r\n";

    Client silent(port);
    EXPECT_EQ(silent.ReadUntil(welcome), welcome);
    EXPECT_EQ(ServerSideTimer(port, LocalPort(silent.fd)), 2) << "keep-alive runs on the session's socket";
    // Input keeps the session: half the limit apart, three times.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        silent.Write("V\\0\\\\\r");
        EXPECT_EQ(silent.ReadUntil("f4\r\n"), "*\r\n*V\\00\\\\f4\r\n");
    }
    const auto quiet = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.ReadUntil("Goodbye ...\r\n"), "Goodbye ...\r\n");
    EXPECT_GE(std::chrono::steady_clock::now() - quiet, std::chrono::milliseconds(900));
    EXPECT_TRUE(silent.ClosedWithin(std::chrono::seconds(30)));

    Client next(port);
    EXPECT_EQ(next.ReadUntil(welcome), welcome) << "the next client is served, not refused";
    EXPECT_EQ(log.Count("VLStatus", "sent nothing for 1 s (\"Telnet Idle Limit\"): closed"), 1u);
    manager.StopAll();
}

// The request for external data goes out on the connection of the last
// command (here the telnet session) and the processor then awaits the R
// command; without a connection it is not sent.
TEST(TelnetPortManagerTest, TheRequestForExternalDataGoesToTheLastCommandsConnection)
{
    FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot(&mainFrame);
    CVLCmdProcess processor;
    CVLPortManager manager(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    // The client below reads while this thread waits: telnet on its own thread.
    settings.synchronousTelnet = false;
    ASSERT_TRUE(manager.Start(settings));
    Client client(manager.Telnet()->Port());
    client.ReadUntil("\r\n\r\n");
    client.Write("V\\0\\\\\r");
    client.ReadUntil("f4\r\n");
    EXPECT_EQ(processor.LastCommandPort(), 0);
    processor.BeginXCommand(42, "********");
    processor.AddXField(2, "Score");
    ASSERT_TRUE(manager.SendExternalRequest());
    std::string line = "X\\1\\0042\\****\\02Score\\\\";
    orvia::vexlan::AppendChecksum(line);
    EXPECT_EQ(client.ReadUntil("\r\n"), line + "\r\n");
    EXPECT_EQ(processor.State(), CVLCmdProcess::kAwaitingUpdate);
    EXPECT_EQ(processor.PendingUpdateNumber(), 42);
    client.Write("R\\42\\2 : 1\\\\\r");
    EXPECT_EQ(client.ReadUntil("\r\n"), "*\r\n");
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);

    manager.StopAll();
    processor.BeginXCommand(43, "********");
    EXPECT_FALSE(manager.SendExternalRequest());
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
}

} // namespace
