// Message-mode local sockets: whole records in both directions between two
// processes, caps, refused peers, stale socket files and descriptor passing.

#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/RuntimeDir.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/IpcTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvia {
namespace {

using test::ChildExitCode;
using test::ForkChild;
using test::kLivenessMs;
using test::UniqueIpcName;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

std::vector<uint8_t> Reversed(std::vector<uint8_t> bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// A listening server and one accepted connection to a client in this process.
class IpcSocketPair : public ::testing::Test
{
protected:
    void Connect(size_t serverCap = LocalSocket::kDefaultMaxMessageSize)
    {
        ASSERT_TRUE(m_server.Listen(m_name)) << m_server.LastError();
        m_server.SetMaxMessageSize(serverCap);
        ASSERT_TRUE(m_client.Connect(m_name)) << m_client.LastError();
        ASSERT_EQ(m_server.Accept(m_served, kLivenessMs), IpcStatus::Ok) << m_server.LastError();
    }

    std::string m_name = UniqueIpcName("pair");
    LocalServer m_server;
    LocalSocket m_client;
    LocalSocket m_served;
};

// Record sizes from one byte to well past a page and the kernel's default buffers.
const size_t kRecordSizes[] = {1, 7, 4096, 65536, 300000, 1, 1024 * 1024};

// Record i, within what this user's sockets may send (both processes get the
// same limit): an unprivileged user on a default system sends about 416 KiB.
size_t RecordSize(size_t i, const LocalSocket& socket)
{
    return std::min(kRecordSizes[i], socket.MaxSendableSize());
}

TEST(IpcSocket, RecordsKeepTheirBoundariesBetweenProcessesBothWays)
{
    const std::string name = UniqueIpcName("bounds");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name)) << server.LastError();
    const pid_t child = ForkChild([&] {
        LocalSocket socket;
        if (!socket.Connect(name))
            return 2;
        std::vector<std::vector<uint8_t>> received;
        for (size_t i = 0; i < std::size(kRecordSizes); ++i) {
            std::vector<uint8_t> bytes;
            if (socket.Receive(bytes, kLivenessMs) != IpcStatus::Ok)
                return 3;
            if (bytes != Pattern(RecordSize(i, socket), static_cast<uint8_t>(i)))
                return 4;
            received.push_back(std::move(bytes));
        }
        // All replies in one burst: the parent reads them only afterwards.
        for (const auto& bytes : received) {
            if (socket.Send(Reversed(bytes), kLivenessMs) != IpcStatus::Ok)
                return 5;
        }
        std::vector<uint8_t> end;
        return socket.Receive(end, kLivenessMs) == IpcStatus::Closed ? 0 : 6;
    });
    ASSERT_GT(child, 0);
    LocalSocket peer;
    ASSERT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Ok) << server.LastError();
    EXPECT_EQ(peer.PeerPid(), child);
    EXPECT_EQ(peer.PeerUid(), geteuid());
    for (size_t i = 0; i < std::size(kRecordSizes); ++i)
        ASSERT_EQ(peer.Send(Pattern(RecordSize(i, peer), static_cast<uint8_t>(i)), kLivenessMs), IpcStatus::Ok)
            << peer.LastError();
    for (size_t i = 0; i < std::size(kRecordSizes); ++i) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(peer.Receive(bytes, kLivenessMs), IpcStatus::Ok) << peer.LastError();
        EXPECT_EQ(bytes, Reversed(Pattern(RecordSize(i, peer), static_cast<uint8_t>(i)))) << "record " << i;
    }
    peer.Close();
    EXPECT_EQ(ChildExitCode(child), 0);
}

TEST_F(IpcSocketPair, RecordsUpToTheCapArriveAndLargerOnesCutThePeerOff)
{
    struct Case
    {
        size_t size;
        IpcStatus expected;
    };
    const Case cases[] = {{1023, IpcStatus::Ok}, {1024, IpcStatus::Ok}, {1025, IpcStatus::TooLarge}};
    for (const Case& c : cases) {
        m_served = LocalSocket();
        m_client = LocalSocket();
        m_server.Close();
        Connect(1024);
        ASSERT_EQ(m_client.Send(Pattern(c.size, 1)), IpcStatus::Ok) << m_client.LastError();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(m_served.Receive(bytes, kLivenessMs), c.expected) << c.size;
        if (c.expected == IpcStatus::Ok) {
            EXPECT_EQ(bytes.size(), c.size);
            continue;
        }
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(m_served.IsConnected());
        EXPECT_NE(m_served.LastError().find("1025 bytes"), std::string::npos) << m_served.LastError();
        EXPECT_EQ(m_client.Receive(bytes, kLivenessMs), IpcStatus::Closed);
    }
}

TEST_F(IpcSocketPair, SendRefusesWhatThePeerCouldNotTakeAndKeepsTheConnection)
{
    Connect();
    m_client.SetMaxMessageSize(100);
    EXPECT_EQ(m_client.Send(Pattern(101, 0)), IpcStatus::TooLarge);
    EXPECT_EQ(m_client.Send(std::string_view()), IpcStatus::Error) << "an empty record reads as a closed peer";
    ASSERT_EQ(m_client.Send(Pattern(100, 0)), IpcStatus::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(m_served.Receive(bytes, kLivenessMs), IpcStatus::Ok);
    EXPECT_EQ(bytes, Pattern(100, 0));
}

TEST_F(IpcSocketPair, TimeOutAndPeerEndAreToldApart)
{
    Connect();
    std::vector<uint8_t> bytes;
    EXPECT_EQ(m_served.Receive(bytes, 0), IpcStatus::TimedOut);
    EXPECT_TRUE(m_served.IsConnected());
    m_client.Close();
    EXPECT_EQ(m_served.Receive(bytes, kLivenessMs), IpcStatus::Closed);
    EXPECT_EQ(m_served.Send("late"), IpcStatus::Closed);
    EXPECT_EQ(m_client.Send("closed"), IpcStatus::Closed);
}

TEST_F(IpcSocketPair, SendToAPeerThatLeftDoesNotRaiseSigpipe)
{
    Connect();
    m_served.Close();
    // Without MSG_NOSIGNAL this would end the test program.
    EXPECT_EQ(m_client.Send("anyone there?"), IpcStatus::Closed);
}

TEST_F(IpcSocketPair, TransactPairsARequestWithItsReply)
{
    Connect();
    std::thread echo([this] {
        std::vector<uint8_t> request;
        if (m_served.Receive(request, kLivenessMs) == IpcStatus::Ok)
            m_served.Send(Reversed(request));
    });
    std::vector<uint8_t> reply;
    EXPECT_EQ(m_client.Transact(Pattern(33, 5), reply, kLivenessMs), IpcStatus::Ok) << m_client.LastError();
    echo.join();
    EXPECT_EQ(reply, Reversed(Pattern(33, 5)));
}

TEST_F(IpcSocketPair, ShutdownWakesABlockedReceive)
{
    Connect();
    IpcStatus status = IpcStatus::Ok;
    std::thread reader([&] {
        std::vector<uint8_t> bytes;
        status = m_served.Receive(bytes, kLivenessMs);
    });
    m_served.Shutdown();
    reader.join();
    EXPECT_EQ(status, IpcStatus::Closed);
}

TEST_F(IpcSocketPair, DescriptorsArriveOnlyWhenAskedFor)
{
    Connect();
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(UniqueIpcName("fdmem"), 4096)) << memory.LastError();

    // A record without a descriptor where one is expected.
    ASSERT_EQ(m_client.Send("plain"), IpcStatus::Ok);
    int fd = -1;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(m_served.ReceiveFd(fd, bytes, kLivenessMs), IpcStatus::Error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "plain");

    // A descriptor the receiver did not ask for is dropped, not leaked.
    const int before = OpenDescriptorCount();
    ASSERT_EQ(m_client.SendFd(memory.NativeHandle()), IpcStatus::Ok);
    EXPECT_EQ(m_served.Receive(bytes, kLivenessMs), IpcStatus::Ok);
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(m_client.SendFd(-1), IpcStatus::Error);
}

TEST(IpcSocket, SharedMemoryTravelsAsADescriptorToAnotherProcess)
{
    const std::string name = UniqueIpcName("fdpass");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name)) << server.LastError();
    const pid_t child = ForkChild([&] {
        LocalSocket socket;
        if (!socket.Connect(name))
            return 2;
        int fd = -1;
        std::vector<uint8_t> bytes;
        if (socket.ReceiveFd(fd, bytes, kLivenessMs) != IpcStatus::Ok || bytes != std::vector<uint8_t>{'M'})
            return 3;
        if (fcntl(fd, F_GETFD) != FD_CLOEXEC)
            return 4;
        SharedMemory memory;
        if (!memory.Adopt(fd, 4096))
            return 5;
        std::memcpy(memory.Data(), "written by the child", 21);
        return socket.Send("done") == IpcStatus::Ok ? 0 : 6;
    });
    LocalSocket peer;
    ASSERT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Ok);
    SharedMemory memory;
    ASSERT_TRUE(memory.Create(UniqueIpcName("fdpass"), 4096)) << memory.LastError();
    const uint8_t marker = 'M';
    ASSERT_EQ(peer.SendFd(memory.NativeHandle(), &marker, 1), IpcStatus::Ok) << peer.LastError();
    std::vector<uint8_t> reply;
    ASSERT_EQ(peer.Receive(reply, kLivenessMs), IpcStatus::Ok);
    EXPECT_STREQ(static_cast<const char*>(memory.Data()), "written by the child");
    EXPECT_EQ(ChildExitCode(child), 0);
}

TEST(IpcSocket, PeerOfAnotherUidIsRefused)
{
    const std::string name = UniqueIpcName("seam");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name));
    server.SetAllowedUid(geteuid() + 1);
    LocalSocket client;
    ASSERT_TRUE(client.Connect(name));
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Refused);
    EXPECT_FALSE(peer.IsConnected());
    EXPECT_NE(server.LastError().find(std::to_string(geteuid())), std::string::npos) << server.LastError();
    std::vector<uint8_t> bytes;
    EXPECT_EQ(client.Receive(bytes, kLivenessMs), IpcStatus::Closed);
    // The next peer of the right user is served.
    server.SetAllowedUid(geteuid());
    LocalSocket second;
    ASSERT_TRUE(second.Connect(name));
    EXPECT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Ok);
}

// Connects a plain socket to `path`, as a program that does not use our
// classes would; the descriptor, or -1.
int RawConnect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    const int err = errno;
    close(fd);
    errno = err;
    return -1;
}

TEST(IpcSocket, RealProcessOfAnotherUserIsRefusedByTheServer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string name = UniqueIpcName("nobody");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name));
    const std::string path = server.Path();
    const pid_t child = ForkChild([&] {
        // Effective user "nobody" (what the server sees), while file access
        // stays root's so that the private folder can be passed.
        if (seteuid(65534) != 0)
            return 2;
        setfsuid(0);
        if (static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) != 0)
            return 3;
        const int fd = RawConnect(path);
        if (fd < 0)
            return 4;
        char byte = 0;
        // The server closes the connection: end of file.
        return recv(fd, &byte, 1, 0) == 0 ? 0 : 5;
    });
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Refused) << server.LastError();
    EXPECT_NE(server.LastError().find("65534"), std::string::npos) << server.LastError();
    EXPECT_EQ(ChildExitCode(child), 0);
}

TEST(IpcSocket, ProcessOfAnotherUserCannotEvenReachTheFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string name = UniqueIpcName("outsider");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name));
    const std::string path = server.Path();
    const pid_t child = ForkChild([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 2;
        return RawConnect(path) < 0 && errno == EACCES ? 0 : 1;
    });
    EXPECT_EQ(ChildExitCode(child), 0);
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, 0), IpcStatus::TimedOut);
}

TEST(IpcSocket, StaleSocketFileIsReplaced)
{
    const std::string name = UniqueIpcName("stale");
    const std::string path = LocalSocketPath(name);
    ASSERT_FALSE(path.empty());
    {
        // A server that died: its socket file stays, nobody listens.
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        close(fd);
    }
    LocalSocket client;
    EXPECT_FALSE(client.Connect(name));
    EXPECT_NE(client.LastError().find("no server"), std::string::npos) << client.LastError();
    LocalServer server;
    ASSERT_TRUE(server.Listen(name)) << server.LastError();
    ASSERT_TRUE(client.Connect(name)) << client.LastError();
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, kLivenessMs), IpcStatus::Ok);
}

TEST(IpcSocket, LiveServerAndForeignFilesAreLeftAlone)
{
    const std::string name = UniqueIpcName("live");
    LocalServer first;
    ASSERT_TRUE(first.Listen(name));
    LocalServer second;
    EXPECT_FALSE(second.Listen(name));
    EXPECT_NE(second.LastError().find("already listening"), std::string::npos) << second.LastError();
    LocalSocket client;
    ASSERT_TRUE(client.Connect(name));
    LocalSocket peer;
    EXPECT_EQ(first.Accept(peer, kLivenessMs), IpcStatus::Ok);

    const std::string fileName = UniqueIpcName("file");
    const std::string filePath = LocalSocketPath(fileName);
    test::writeFile(filePath, "keep me");
    LocalServer third;
    EXPECT_FALSE(third.Listen(fileName));
    EXPECT_EQ(test::readFile(filePath), "keep me");
}

TEST(IpcSocket, ClosingTheServerRemovesItsSocketFile)
{
    const std::string name = UniqueIpcName("gone");
    LocalServer server;
    ASSERT_TRUE(server.Listen(name));
    const std::string path = server.Path();
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    server.Close();
    EXPECT_NE(lstat(path.c_str(), &st), 0);
    LocalSocket client;
    EXPECT_FALSE(client.Connect(name, 0));
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, 0), IpcStatus::Closed);
}

TEST(IpcSocket, AcceptWithNobodyWaitingTimesOut)
{
    LocalServer server;
    ASSERT_TRUE(server.Listen(UniqueIpcName("quiet")));
    LocalSocket peer;
    EXPECT_EQ(server.Accept(peer, 0), IpcStatus::TimedOut);
}

} // namespace
} // namespace orvia
