// "Synchronous Telnet": the telnet server served by the event loop of the
// thread that starts it (the user-interface thread), and the stop of a
// connection ending the waits of the command that came on it. The test's
// main thread is the user-interface thread; clients run on threads of their
// own while it keeps its event loop turning.

#include "remote/RemoteTestSupport.h"

#include "platform/messaging/LongLoadTurns.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "remote/RemoteSettings.h"
#include "remote/TelnetServer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;

QCoreApplication& SyncTelnetQtApp()
{
    static int argc = 1;
    static char name[] = "orvia_tests_remote";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    orvia::UiThread::Initialize();
    return *app;
}

// A main frame that also notes the thread the key commands ran on.
class ThreadNotingMainFrame : public FakeRemoteMainFrame
{
public:
    void SetKeysFromRemote(bool on) override
    {
        if (on)
            keysThread = std::this_thread::get_id();
        FakeRemoteMainFrame::SetKeysFromRemote(on);
    }
    std::thread::id keysThread;
};

// A telnet client on a thread of its own: connects, reads the greeting,
// then for each command sends it and reads up to its expected end.
struct SyncTelnetExchange
{
    std::string command;
    std::string end;
};

std::string SyncTelnetClient(uint16_t port, const std::vector<SyncTelnetExchange>& exchanges)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "no connection";
    }
    std::string bytes;
    // Reads until `end` came after what had come before.
    const auto readUntil = [&](const std::string& end) {
        const size_t from = bytes.size();
        // A bound for a loaded machine, not a measured time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (bytes.find(end, from) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait {fd, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            char buffer[1024];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            bytes.append(buffer, static_cast<size_t>(got));
        }
    };
    readUntil("\r\n\r\n");
    for (const SyncTelnetExchange& exchange : exchanges) {
        ::send(fd, exchange.command.data(), exchange.command.size(), MSG_NOSIGNAL);
        readUntil(exchange.end);
    }
    ::close(fd);
    return bytes;
}

// Turns the calling thread's event loop until the client is done.
std::string SyncTelnetRun(std::future<std::string>& client)
{
    orvia::WaitPumping([&] { return client.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                       orvia::kInfinite, 5);
    return client.get();
}

std::string SyncTelnetWelcome()
{
    return "Welcome to the PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + "\r\n\r\n";
}

class SynchronousTelnetTest : public ::testing::Test
{
protected:
    void SetUp() override { SyncTelnetQtApp(); }

    ThreadNotingMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
};

// Everything the client sends runs on the thread that started the server,
// exactly as over a threaded server: the greeting, a read, a command split
// over two segments; a second client is refused by the loop's clock while
// the first stays.
TEST_F(SynchronousTelnetTest, CommandsRunOnTheThreadThatStartedTheServer)
{
    mainFrame.readableMessages = {"1234"};
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    options.onCallingThread = true;
    ASSERT_TRUE(server.Start(options, nullptr));
    EXPECT_TRUE(server.OnCallingThread());
    const uint16_t port = server.Port();
    std::future<std::string> first = std::async(std::launch::async, [port] {
        return SyncTelnetClient(port, {{"Y\\1234\xF8\\\\\r", "*\r\n"}, {"V\\0", ""}, {"\\\\\r", "f4\r\n"}});
    });
    EXPECT_EQ(SyncTelnetRun(first), SyncTelnetWelcome() + "*\r\n*\r\n*V\\00\\\\f4\r\n");
    EXPECT_EQ(mainFrame.keysThread, std::this_thread::get_id());
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 1234 fb1"}));

    // The first client's session ends before the next client connects: one
    // that came while it still stood would be refused and leave no session.
    orvia::WaitPumping([&] { return !server.HasSession(); }, 30000, 5);
    ASSERT_FALSE(server.HasSession()) << "the first client's session ended";

    // The first client holds the session while a second one is refused.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::future<std::string> holder = std::async(std::launch::async, [port, released] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        released.wait();
        ::close(fd);
        return std::string(connected ? "held" : "no connection");
    });
    // Lets the holder go when the case ends, also when a check ends it early:
    // its thread is joined when the case's futures go.
    struct ReleaseAtEnd
    {
        std::promise<void>& promise;
        bool released = false;
        void Release()
        {
            if (!released) {
                released = true;
                promise.set_value();
            }
        }
        ~ReleaseAtEnd() { Release(); }
    } releaseAtEnd{release};
    orvia::WaitPumping([&] { return server.HasSession(); }, 30000, 5);
    ASSERT_TRUE(server.HasSession());
    std::future<std::string> second =
        std::async(std::launch::async, [port] { return SyncTelnetClient(port, {{"", "\x01"}}); });
    // The refused client reads until the server closes it.
    const std::string refused = SyncTelnetRun(second);
    EXPECT_EQ(refused, "PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + " already in use \r\n\r\n");
    EXPECT_TRUE(server.HasSession()) << "the first session stays";
    releaseAtEnd.Release();
    EXPECT_EQ(SyncTelnetRun(holder), "held");
}

// A main frame whose reads from a thread other than the user-interface
// thread wait until released: a command of that thread holds the command
// lock meanwhile.
class HeldReadMainFrame : public ThreadNotingMainFrame
{
public:
    bool ReadMessage(const orvia::RemoteReadRequest& request, bool post) override
    {
        if (!orvia::UiThread::IsUiThread()) {
            entered.set_value();
            released.wait();
        }
        return ThreadNotingMainFrame::ReadMessage(request, post);
    }
    std::promise<void> entered;
    std::shared_future<void> released;
};

// While a message load turns the loop and a command of another connection
// runs, the session's input waits in its socket: the turns go on (the load
// is not held), and the command is answered once the other one has ended.
TEST_F(SynchronousTelnetTest, DuringALoadInputWaitsWhileAnotherConnectionsCommandRuns)
{
    HeldReadMainFrame held;
    held.readableMessages = {"1234"};
    orvia::ScopedService<orvia::IRemoteMainFrame> heldSlot(&held);
    std::promise<void> release;
    held.released = release.get_future().share();
    std::future<void> entered = held.entered.get_future();
    orvia::test::RecordingConnection serial;
    std::thread other([&] {
        CCommandBuffer buffer;
        const std::string read = "Y\\1234\xF8\\\\\r";
        processor.Receive(read.data(), read.size(), buffer, &serial);
    });
    ASSERT_EQ(entered.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // A bound for the case the input ran inside a turn: the other command
    // ends after it, so a turn that waited for it would take this long.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        release.set_value();
    });

    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    options.onCallingThread = true;
    ASSERT_TRUE(server.Start(options, nullptr));
    const uint16_t port = server.Port();
    std::future<std::string> client =
        std::async(std::launch::async, [port] { return SyncTelnetClient(port, {{"V\\0\\\\\r", "f4\r\n"}}); });
    orvia::WaitPumping([&] { return server.HasSession(); }, 30000, 5);
    const auto started = std::chrono::steady_clock::now();
    {
        orvia::LongLoadScope load;
        const auto until = started + std::chrono::milliseconds(600);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            orvia::TurnLoopDuringLoad();
        }
    }
    const auto turned = std::chrono::steady_clock::now() - started;
    EXPECT_LT(turned, std::chrono::milliseconds(2000)) << "a turn waited for the other command";
    EXPECT_EQ(client.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "answered during the load";
    EXPECT_EQ(SyncTelnetRun(client), SyncTelnetWelcome() + "*\r\n*V\\00\\\\f4\r\n");
    releaser.join();
    other.join();
    EXPECT_EQ(serial.Take(), "*\r\n");
}

// A session whose send could not finish is closed as soon as it is marked,
// without more input from the client: the mark wakes the loop (nothing
// polls for it).
TEST_F(SynchronousTelnetTest, TheLoopClosesASessionWhoseSendFailedWhenTheMarkWakesIt)
{
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    options.onCallingThread = true;
    ASSERT_TRUE(server.Start(options, nullptr));
    const uint16_t port = server.Port();
    std::promise<void> checked;
    std::shared_future<void> done = checked.get_future().share();
    std::future<std::string> client = std::async(std::launch::async, [port, done] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return std::string("no connection");
        }
        // Takes nothing until the server has given up on the session.
        done.wait();
        ::close(fd);
        return std::string("closed");
    });
    orvia::WaitPumping([&] { return server.HasSession(); }, 30000, 5);
    ASSERT_TRUE(server.HasSession());
    const std::string flood(64 << 20, 'x');
    EXPECT_FALSE(server.Send(flood.data(), flood.size()));
    orvia::WaitPumping([&] { return !server.HasSession(); }, 30000, 5);
    EXPECT_FALSE(server.HasSession());
    checked.set_value();
    EXPECT_EQ(SyncTelnetRun(client), "closed");
}

// The loop's clock also closes a session that has been silent for the idle
// limit, with the goodbye; the next client is greeted.
TEST_F(SynchronousTelnetTest, TheLoopsClockClosesASilentSessionAfterTheIdleLimit)
{
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    options.onCallingThread = true;
    options.idleLimit = std::chrono::seconds(1);
    ASSERT_TRUE(server.Start(options, nullptr));
    const uint16_t port = server.Port();
    std::future<std::string> silent = std::async(std::launch::async, [port] {
        return SyncTelnetClient(port, {{"", "Goodbye ...\r\n"}});
    });
    EXPECT_EQ(SyncTelnetRun(silent), SyncTelnetWelcome() + "Goodbye ...\r\n");
    std::future<std::string> next = std::async(std::launch::async, [port] { return SyncTelnetClient(port, {}); });
    EXPECT_EQ(SyncTelnetRun(next), SyncTelnetWelcome());
}

// A read whose frame buffer still plays waits on the user-interface thread
// with its event loop turning: what the loop does meanwhile (here the end of
// the play) happens, and the read goes on.
TEST_F(SynchronousTelnetTest, AReadWaitingForItsFrameBufferKeepsTheLoopTurning)
{
    mainFrame.readableMessages = {"7"};
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = INT_MAX;
    processor.SetPlayDoneLimit(60000);
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    options.onCallingThread = true;
    ASSERT_TRUE(server.Start(options, nullptr));
    const uint16_t port = server.Port();
    // The play ends by the loop's own timer once the read waits for it.
    QTimer playEnd;
    QObject::connect(&playEnd, &QTimer::timeout, [&] {
        if (frameBuffers.busyPolls < INT_MAX - 2)
            frameBuffers.busyPolls = 0;
    });
    playEnd.start(5);
    std::future<std::string> client =
        std::async(std::launch::async, [port] { return SyncTelnetClient(port, {{"Y\\7\xF8\\\\\r", "\r\n"}}); });
    EXPECT_EQ(SyncTelnetRun(client), SyncTelnetWelcome() + "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 7 fb1"}));
}

// Stopping telnet while a command of its session waits for a play (whose
// limit is far away) ends that wait, on either threading model. On its own
// thread the command answers 0x41CD before the session closes; on the calling
// thread the stop comes from inside the command's wait, and the session
// closes first.
TEST_F(SynchronousTelnetTest, StoppingTheServerEndsTheWaitOfItsSessionsCommand)
{
    for (const bool onCallingThread : {false, true}) {
        SCOPED_TRACE(onCallingThread ? "on the calling thread" : "on its own thread");
        frameBuffers.busy = {1};
        frameBuffers.busyPolls = INT_MAX;
        processor.SetPlayDoneLimit(3600000);
        CTelnetServer server(processor);
        CTelnetServer::Options options;
        options.port = 0;
        options.onCallingThread = onCallingThread;
        ASSERT_TRUE(server.Start(options, nullptr));
        const uint16_t port = server.Port();
        std::future<std::string> client = std::async(std::launch::async, [port] {
            return SyncTelnetClient(port, {{"Y\\7\xF8\\\\\r", "Goodbye ...\r\n"}});
        });
        // On the calling thread the loop turns inside the command's wait,
        // where this timer stops the server.
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (frameBuffers.busyPolls < INT_MAX - 2) {
                stop.stop();
                server.Stop();
            }
        });
        if (onCallingThread) {
            stop.start(5);
        } else {
            orvia::WaitPumping([&] { return frameBuffers.busyPolls < INT_MAX - 2; }, orvia::kInfinite, 5);
            server.Stop();
        }
        const std::string replies = SyncTelnetRun(client);
        const std::string end = onCallingThread ? "Goodbye ...\r\n" : "000041cd\r\nGoodbye ...\r\n";
        EXPECT_EQ(replies, SyncTelnetWelcome() + end);
        EXPECT_FALSE(server.HasSession());
        EXPECT_TRUE(mainFrame.TakeCalls().empty()) << "nothing was read";
    }
}

// The port manager follows "Synchronous Telnet": 1 serves telnet on the
// thread that starts the connections, 0 on a thread of its own, and a switch
// restarts telnet on the other model; a thread without an event loop falls
// back to a telnet thread.
TEST_F(SynchronousTelnetTest, TheSettingChoosesTheThreadingAndASwitchRestartsTelnet)
{
    CVLPortManager manager(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    ASSERT_TRUE(manager.Start(settings));
    ASSERT_NE(manager.Telnet(), nullptr);
    EXPECT_TRUE(manager.Telnet()->OnCallingThread()) << "\"Synchronous Telnet\" is 1 by default";

    settings.synchronousTelnet = false;
    ASSERT_TRUE(manager.Apply(settings));
    ASSERT_NE(manager.Telnet(), nullptr);
    EXPECT_FALSE(manager.Telnet()->OnCallingThread()) << "telnet restarted on its own thread";
    const uint16_t port = manager.Telnet()->Port();
    std::future<std::string> client =
        std::async(std::launch::async, [port] { return SyncTelnetClient(port, {{"V\\0\\\\\r", "f4\r\n"}}); });
    EXPECT_EQ(SyncTelnetRun(client), SyncTelnetWelcome() + "*\r\n*V\\00\\\\f4\r\n");
    manager.StopAll();

    settings.synchronousTelnet = true;
    bool onCallingThread = true;
    std::thread([&] {
        CVLPortManager elsewhere(processor);
        if (elsewhere.Start(settings) && elsewhere.Telnet())
            onCallingThread = elsewhere.Telnet()->OnCallingThread();
        elsewhere.StopAll();
    }).join();
    EXPECT_FALSE(onCallingThread) << "a thread without an event loop cannot serve telnet itself";
}

// The main frame hears when the telnet socket closes for good (telnet
// switched off, the interface stopped), so that an automation wait ends;
// a restart on new settings, and a stop with no socket open, say nothing.
TEST_F(SynchronousTelnetTest, TheMainFrameHearsWhenTheTelnetSocketCloses)
{
    CVLPortManager manager(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    ASSERT_TRUE(manager.Start(settings));
    settings.synchronousTelnet = false;
    ASSERT_TRUE(manager.Apply(settings));
    ASSERT_NE(manager.Telnet(), nullptr);
    EXPECT_EQ(mainFrame.socketClosures.load(), 0) << "restarted, not closed";
    settings.serialPort = 0;
    settings.telnet = false;
    manager.Apply(settings);
    EXPECT_EQ(manager.Telnet(), nullptr);
    EXPECT_EQ(mainFrame.socketClosures.load(), 1) << "switched off";
    manager.StopAll();
    EXPECT_EQ(mainFrame.socketClosures.load(), 1) << "nothing was open";
    settings.serialPort = RemoteSettings::kTelnetOnly;
    ASSERT_TRUE(manager.Apply(settings));
    manager.StopAll();
    EXPECT_EQ(mainFrame.socketClosures.load(), 2) << "the interface stopped";
}

} // namespace
