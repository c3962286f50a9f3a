// The remote clients of a running program, as an attacker or a fault would
// meet them: telnet served only to Orvia's own user and the users the
// settings let in, the M command kept to the message roots and W to the
// message numbers there are, a session freed at once when its client goes
// during a long read, and telnet served in turns with a flood of automation
// calls on the bus.

#include "AutomationBusClient.h"
#include "GroupMessage.h"
#include "ProgramChild.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QStringList>

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvia::test::remoteclients {

namespace {

using namespace orvia::test::program;
using namespace std::chrono_literals;

const char* const kWelcome = "Welcome to the PelmarVorn Telnet server on ";
const char* const kStatus = "V\\0\\\\\r";
const char* const kStatusReply = "*\r\n*V\\00\\\\f4\r\n";

// A uid no user of this machine has, from `after` on.
uid_t UnusedUid(uid_t after)
{
    uid_t uid = after;
    while (::getpwuid(uid) != nullptr)
        ++uid;
    return uid;
}

// Whether this process may run a client under another uid (setpriv needs
// the right to change uid, which root has).
bool MayChangeUid(std::string* why)
{
    if (::geteuid() != 0) {
        *why = "the test runs as uid " + std::to_string(::geteuid()) + ", which may not change its uid";
        return false;
    }
    if (::access("/usr/bin/setpriv", X_OK) != 0) {
        *why = "setpriv (util-linux) is not installed";
        return false;
    }
    return true;
}

struct ForeignClient
{
    int exitCode = -1;
    std::string received;
};

// Connects to the telnet port as `uid` (a shell's /dev/tcp under setpriv)
// and keeps the first bytes the server sends before it closes or 10 s pass.
ForeignClient ConnectAs(uid_t uid, uint16_t port)
{
    const std::string command = "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
                                " --clear-groups -- bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) +
                                " || exit 3; timeout 10 head -c 40 <&3'";
    ForeignClient client;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return client;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        client.received.append(buffer, got);
    const int status = ::pclose(pipe);
    client.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return client;
}

// Sends `command` and reads up to `end`.
std::string Exchange(int client, const std::string& command, const std::string& end,
                     std::chrono::milliseconds limit = 30s)
{
    ::send(client, command.data(), command.size(), MSG_NOSIGNAL);
    return ReadUntil(client, end, limit);
}

// A client on this machine that is not Orvia's user is closed before the
// greeting, and the log names its uid; one listed in "Telnet Allowed Users"
// is served, as Orvia's own user is.
TEST(RemoteClientsOnAir, TelnetServesOnlyOrviasUserAndTheUsersItsSettingLists)
{
    std::string why;
    if (!MayChangeUid(&why))
        GTEST_SKIP() << "no client of another uid can be run: " << why;
    const uid_t stranger = UnusedUid(61000);
    const uid_t listed = UnusedUid(stranger + 1);
    const uint16_t port = FreeLoopbackPort();
    WriteSettings({}, TelnetSection(port, "\"Telnet Allowed Users\"=\"" + std::to_string(listed) + "\"\r\n"));
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);

    const ForeignClient refused = ConnectAs(stranger, port);
    EXPECT_EQ(refused.exitCode, 0) << "the stranger could connect at all";
    EXPECT_EQ(refused.received, "") << "the stranger is closed before the greeting";
    EXPECT_TRUE(WaitForLog("refused: uid " + std::to_string(stranger) + " is neither Orvia's user", 10s)) << Logs();

    const int own = ConnectLoopback(port);
    ASSERT_GE(own, 0);
    EXPECT_NE(ReadUntil(own, "\r\n\r\n", 10s).find(kWelcome), std::string::npos);
    EXPECT_EQ(Exchange(own, kStatus, "f4\r\n"), kStatusReply) << "Orvia's own user is served";
    // Its end closes the session (the server closes its socket then), so
    // that the next client finds the place free.
    ::shutdown(own, SHUT_WR);
    ReadUntil(own, "the end of the session", 10s);
    ::close(own);

    const ForeignClient served = ConnectAs(listed, port);
    EXPECT_EQ(served.exitCode, 0);
    EXPECT_EQ(served.received.rfind("Welcome to the PelmarVorn Telnet server", 0), 0u) << served.received;

    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    const std::string logs = Logs();
    EXPECT_EQ(logs.find("refused: uid " + std::to_string(listed)), std::string::npos) << logs;
}

// M to a folder outside the message roots answers 0x200C and the folder
// stays, so that the next W writes into the message root; a folder of
// "Message Roots" may be chosen. W of a number no message file carries is
// refused and writes nothing.
TEST(RemoteClientsOnAir, TheMessageCommandsKeepToTheMessageRootsAndNumbers)
{
    orvia::test::TempDir messages;
    orvia::test::TempDir second;
    orvia::test::TempDir outside;
    orvia::test::writeFile(messages.file("00000500.orv"), "an ordinary message");
    const uint16_t port = FreeLoopbackPort();
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n",
                  TelnetSection(port, "\"Message Roots\"=\"" + second.path() + "\"\r\n"));
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n", 10s);

    EXPECT_EQ(Exchange(client, "M\\/etc\\\\\r", "\r\n"), "0000200c\r\n");
    EXPECT_EQ(Exchange(client, "M\\" + outside.path() + "\\\\\r", "\r\n"), "0000200c\r\n");
    EXPECT_EQ(Exchange(client, "W\\1234\\500\\01 Hello\\\\\r", "\r\n"), "*\r\n");
    EXPECT_TRUE(std::filesystem::exists(messages.file("00001234.orv")));
    EXPECT_FALSE(std::filesystem::exists("/etc/00001234.orv"));
    for (const char* number : {"-1", "99999999999999999999"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Exchange(client, std::string("W\\") + number + "\\500\\01 Hello\\\\\r", "\r\n"), "0000200c\r\n");
    }
    // The folder of "Message Roots", and W into it (the template message
    // is looked for there too).
    orvia::test::writeFile(second.file("00000500.orv"), "an ordinary message");
    EXPECT_EQ(Exchange(client, "M\\" + second.path() + "\\\\\r", "\r\n"), "*\r\n");
    EXPECT_EQ(Exchange(client, "W\\77\\500\\01 Hello\\\\\r", "\r\n"), "*\r\n");
    ::close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);

    EXPECT_TRUE(std::filesystem::exists(second.file("00000077.orv")));
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(messages.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u) << "the template and 00001234.orv, nothing for the refused numbers";
    EXPECT_NE(Logs().find("M cmd: refused /etc"), std::string::npos);
}

// A client reads a message whose 50,000 nodes all repeat one stored id
// and closes as soon as the load has begun (a fast machine loads them in
// well under a second): its session ends at once, so that it is greeted again within a second while the load still
// runs; while it was connected a second client was told "already in use".
// Its read's reply is dropped, and the new session is served after the load.
TEST(RemoteClientsOnAir, ASessionIsFreedAtOnceWhenItsClientLeavesDuringALongRead)
{
    constexpr int32_t kNodes = 50000;
    orvia::test::TempDir messages;
    ASSERT_TRUE(orvia::test::WriteGroupMessageOfOneId(messages.file("00000009.orv"), kNodes, 7));
    const uint16_t port = FreeLoopbackPort();
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", TelnetSection(port));
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const char* const kLoading = "<Starting Scene Load; 50000 nodes expected>";
    const char* const kLoaded = "00000009.orv Loaded";
    const char* const kFreed = "closed by the client during a command, whose reply is dropped";
    const char* const kDropped = "SendData failed. Telnet session not connected";
    const LogWatch watch({kLoading, kLoaded, kFreed, kDropped});
    int reader = ConnectLoopback(port);
    ASSERT_GE(reader, 0);
    ReadUntil(reader, "\r\n\r\n", 10s);

    const std::string read = "Y\\9\xF8\\\\\r";
    ::send(reader, read.data(), read.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(watch.WaitFor(kLoading, 30s));
    const int second = ConnectLoopback(port);
    const std::string refusal = second >= 0 ? ReadUntil(second, "\r\n\r\n", 5s) : std::string();
    if (second >= 0)
        ::close(second);
    ::close(reader);

    const auto closed = std::chrono::steady_clock::now();
    reader = ConnectLoopback(port);
    ASSERT_GE(reader, 0);
    const std::string greeting = ReadUntil(reader, "\r\n\r\n", 10s);
    const auto greeted = std::chrono::steady_clock::now() - closed;
    const bool loadRanOn = !watch.Seen(kLoaded);
    const bool freed = watch.WaitFor(kFreed, 10s);
    // Served once the read that nobody waits for any more has ended.
    const std::string status = Exchange(reader, kStatus, "f4\r\n", 240s);
    ::close(reader);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);

    EXPECT_NE(refusal.find(" already in use "), std::string::npos) << refusal;
    EXPECT_NE(greeting.find(kWelcome), std::string::npos) << greeting;
    EXPECT_LT(greeted, 1s);
    EXPECT_TRUE(loadRanOn) << "the load was still running when the client came back";
    EXPECT_EQ(status, kStatusReply);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(watch.WaitFor(kDropped, 10s)) << "the read's reply is dropped";
}

// 20,000 automation calls pipelined on the bus hold the user-interface
// thread for seconds; telnet on that thread is served in turns with them:
// a status sent behind them is answered within 100 ms, while most of the
// calls still wait.
TEST(RemoteClientsOnAir, TelnetIsServedInTurnsWithAFloodOfBusCalls)
{
    constexpr int kCalls = 20000;
    constexpr int kAnsweredBeforeTheStatus = 500;
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    const uint16_t port = FreeLoopbackPort();
    WriteSettings({}, TelnetSection(port));
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    Child child = Start({"--headless", "-FORCESERVER"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int telnet = ConnectLoopback(port);
    ASSERT_GE(telnet, 0);
    ReadUntil(telnet, "\r\n\r\n", 10s);

    std::chrono::steady_clock::duration answeredIn{};
    std::string status;
    int waitingAtTheAnswer = 0;
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("flood-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = client.call(
            QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                           QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
            QDBus::Block, 60000);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        // The program's server is single use: its client calls the unique name that answered.
        const QString server = created.service();
        QDBusMessage ask = QDBusMessage::createMethodCall(server, root,
                                                          QStringLiteral("Orvia.Dispatch"),
                                                          QStringLiteral("GetIDsOfNames"));
        ask.setArguments({QStringList{QStringLiteral("Version")}});
        std::vector<QDBusPendingCall> calls;
        calls.reserve(kCalls);
        for (int i = 0; i < kCalls; ++i)
            calls.push_back(client.asyncCall(ask, 120000));
        // The program is at work on them: the rest wait behind.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!calls[kAnsweredBeforeTheStatus].isFinished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        const auto asked = std::chrono::steady_clock::now();
        status = Exchange(telnet, kStatus, "f4\r\n", 30s);
        answeredIn = std::chrono::steady_clock::now() - asked;
        for (const QDBusPendingCall& call : calls)
            waitingAtTheAnswer += call.isFinished() ? 0 : 1;
        QDBusPendingCall last = calls.back();
        last.waitForFinished();
        EXPECT_FALSE(last.isError()) << last.error().message().toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("flood-client"));
    ::close(telnet);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);

    EXPECT_EQ(status, kStatusReply);
    EXPECT_GT(waitingAtTheAnswer, kCalls / 2) << "the status came while most calls still waited";
    EXPECT_LT(answeredIn, 100ms) << std::chrono::duration_cast<std::chrono::milliseconds>(answeredIn).count()
                                 << " ms";
}

} // namespace

} // namespace orvia::test::remoteclients
