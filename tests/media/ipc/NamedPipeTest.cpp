// The pipe to a service process: replies longer than the read buffer grow it
// by doubling and arrive whole, a closed pipe or a peer that went away gives
// the broken-pipe result, and a name nobody listens under reads as "file not
// found" so that a client waits for a service that is still starting.

#include "media/ipc/NamedPipeClient.h"

#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using orvia::INamedPipe;
using orvia::INamedPipeClient;

constexpr int kServeMs = 10000;

std::string PipeTestName(const char* what)
{
    return std::string("pipe-test-") + what + "-" + std::to_string(getpid());
}

// Answers each request with a reply of the size the request names (its first
// byte times 100), filled with a counting pattern.
void ServeSizedReplies(orvia::LocalServer& server, int requests)
{
    orvia::LocalSocket connection;
    if (server.Accept(connection, kServeMs) != orvia::IpcStatus::Ok)
        return;
    for (int i = 0; i < requests; ++i) {
        std::vector<uint8_t> request;
        if (connection.Receive(request, kServeMs) != orvia::IpcStatus::Ok || request.empty())
            return;
        std::vector<uint8_t> reply(static_cast<size_t>(request[0]) * 100);
        for (size_t b = 0; b < reply.size(); ++b)
            reply[b] = static_cast<uint8_t>(b % 251);
        connection.Send(reply);
    }
}

TEST(NamedPipe, ALongReplyDoublesTheBufferAndArrivesWhole)
{
    orvia::LocalServer server;
    const std::string name = PipeTestName("grow");
    ASSERT_TRUE(server.Listen(name)) << server.LastError();
    std::thread service([&] { ServeSizedReplies(server, 2); });

    INamedPipeClient pipe;
    pipe.SetName(name);
    EXPECT_EQ(pipe.GetName(), name);
    ASSERT_EQ(pipe.Connect(), orvia::S_OK);
    EXPECT_EQ(pipe.Connect(), orvia::S_OK) << "an open pipe stays as it is";
    EXPECT_EQ(pipe.GetBufferSize(), INamedPipe::kInitialBufferSize);

    const uint8_t sixHundred = 6;
    ASSERT_EQ(pipe.Write(&sixHundred, 1), orvia::S_OK);
    uint32_t count = 0;
    ASSERT_EQ(pipe.Read(count), orvia::S_OK);
    EXPECT_EQ(count, 600u);
    EXPECT_EQ(pipe.GetBufferSize(), 1024u);
    for (uint32_t b = 0; b < count; ++b)
        ASSERT_EQ(pipe.GetBuffer()[b], b % 251) << "byte " << b;

    // A short reply keeps the grown buffer.
    const uint8_t oneHundred = 1;
    ASSERT_EQ(pipe.Write(&oneHundred, 1), orvia::S_OK);
    ASSERT_EQ(pipe.Read(count), orvia::S_OK);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(pipe.GetBufferSize(), 1024u);
    service.join();

    // The service ended its side: the next reply is a broken pipe.
    EXPECT_EQ(pipe.Read(count), orvia::E_BROKENPIPE);
    EXPECT_EQ(pipe.Close(), orvia::S_OK);
    EXPECT_EQ(pipe.GetBuffer(), nullptr);
    EXPECT_EQ(pipe.Close(), orvia::S_OK) << "closing a closed pipe";
}

TEST(NamedPipe, ClosedPipesAndMissingServicesAnswerAtOnce)
{
    INamedPipeClient pipe;
    uint32_t count = 7;
    const uint8_t byte = 1;
    EXPECT_EQ(pipe.Write(&byte, 1), orvia::E_BROKENPIPE);
    EXPECT_EQ(pipe.Read(count), orvia::E_BROKENPIPE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(pipe.Connect(), orvia::E_INVALIDARG) << "no name";
    pipe.SetName(PipeTestName("nobody"));
    EXPECT_EQ(pipe.Connect(), INamedPipeClient::FileNotFound());
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(pipe.FreeBuffer(), orvia::S_FALSE);
}

TEST(NamedPipe, AReplyThatNeverComesEndsInATimeOut)
{
    orvia::LocalServer server;
    const std::string name = PipeTestName("silent");
    ASSERT_TRUE(server.Listen(name));
    INamedPipeClient pipe;
    pipe.SetName(name);
    pipe.SetReplyTimeout(50);
    ASSERT_EQ(pipe.Connect(), orvia::S_OK);
    orvia::LocalSocket connection;
    ASSERT_EQ(server.Accept(connection, kServeMs), orvia::IpcStatus::Ok);
    EXPECT_EQ(pipe.GetPeerPid(), getpid());
    uint32_t count = 0;
    EXPECT_EQ(pipe.Read(count), orvia::E_ABORT);
}

} // namespace
