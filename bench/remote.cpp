// The remote-control protocol: framing 16 KB of commands (target below
// 100 us), one command's round trip through the command processor to a main
// frame that answers at once (target below 2 ms, the main frame's own work
// excluded), and a read and take over telnet on loopback, from the client's
// bytes to the replies it reads.

#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/CommandFrame.h"
#include "remote/TelnetServer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include "LoopbackClient.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// A main frame whose every answer is "done".
class InstantMainFrame : public orvia::IRemoteMainFrame
{
public:
    bool ReadMessage(const orvia::RemoteReadRequest&, bool) override { return true; }
    void PostReadRequest(const orvia::RemoteReadRequest&) override {}
    bool PlayFrameBuffer(const orvia::RemoteReadRequest&) override { return true; }
    intptr_t ReadAndPlay(const orvia::RemotePlayRecord&, bool) override { return 1; }
    int32_t SendEffect(const orvia::RemoteEffectRecord&) override { return 0; }
    bool SendDeviceValues(const orvia::RemoteDeviceValues&) override { return true; }
    bool RemoteReadNext(int32_t) override { return true; }
    bool RemoteReadPrevious(int32_t) override { return true; }
    int32_t TransferSceneToOutput() override { return 0; }
    int32_t SwapOutput() override { return 0; }
    int32_t PreviewOnPairedOutput() override { return 0; }
    int32_t EraseAllOutputs() override { return 0; }
    int32_t EraseActiveOutput() override { return 0; }
    int32_t EditSceneOnOutput() override { return 0; }
    intptr_t ToggleLiveRendering() override { return 0; }
    bool IsOnAir() override { return false; }
    void SelectFrameBuffer(int32_t) override {}
    intptr_t StopByEscape(int32_t) override { return 1; }
    intptr_t StopFrameBuffer(int32_t, int32_t) override { return 1; }
    void SwapFrameBuffers(int32_t, int32_t) override {}
    void SetRemoteBusy(bool) override {}
    intptr_t GoToFrame(int32_t, int32_t) override { return 0; }
    intptr_t CheckWarningNumbers(int32_t, int32_t) override { return 0; }
    void SetSaveLoadLetter(char) override {}
    bool IsKeypadMessageLoaded() override { return false; }
    bool KeypadLoadSucceeded() override { return false; }
    bool IsKeypadLoadReady() override { return false; }
    void UnloadKeypadMessage() override {}
    void ClearKeypadMessage() override {}
    int32_t UpdateObjectText(const orvia::RemoteTextUpdate&) override { return 0; }
    bool ExternalUpdate(const std::u16string&, const std::vector<int32_t>&, uint32_t, intptr_t* result) override
    {
        *result = 0;
        return true;
    }
    uint32_t RunMacro(const std::string&) override { return 0; }
    bool HasMacro(const std::string&) override { return false; }
    void SetKeysFromRemote(bool) override {}
    bool ModalPromptOpen() override { return false; }
    bool IsLoadingMessage() override { return false; }
    void ShowStatus(const std::string&) override {}
    void FireStatus(const std::string&, int32_t) override {}
};

class IdleFrameBuffers : public orvia::IRemoteFrameBuffers
{
public:
    int32_t CurrentNumber() override { return 1; }
    int32_t Count() override { return 3; }
    bool Exists(int32_t number) override { return number >= 0 && number <= 2; }
    bool IsPreview(int32_t) override { return false; }
    bool IsBusy(int32_t) override { return false; }
    bool IsLoading(int32_t) override { return false; }
    void ReleasePause(int32_t) override {}
    int32_t ShownScene(int32_t) override { return 1; }
};

class NullConnection : public IVLConnection
{
public:
    bool Send(const char*, size_t length) override
    {
        sent += length;
        return true;
    }
    std::string Label() const override { return "bench"; }
    size_t sent = 0;
};

// 16 KB of read-and-take commands.
std::string CommandStream()
{
    std::string stream;
    const std::string read = "Y\\12345678\xF8\\\\4d\r";
    const std::string take = "Y\\\xD5\xF9\\\\\r";
    while (stream.size() + read.size() + take.size() <= 16384)
        stream += read + take;
    return stream;
}

void Framing16K(benchmark::State& state)
{
    const std::string stream = CommandStream();
    CCommandBuffer buffer;
    size_t commands = 0;
    for (auto _ : state) {
        buffer.Feed(
            stream.data(), stream.size(),
            [&](std::string_view command) {
                benchmark::DoNotOptimize(orvia::vexlan::ParseCommandFrame(command, -1));
                ++commands;
            },
            {});
    }
    benchmark::DoNotOptimize(commands);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(Framing16K);

void CommandRoundTrip(benchmark::State& state)
{
    InstantMainFrame mainFrame;
    IdleFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot(&mainFrame);
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot(&frameBuffers);
    CVLCmdProcess processor;
    CCommandBuffer buffer;
    NullConnection connection;
    const std::string command = "Y\\1234\xF8\\\\\r";
    for (auto _ : state)
        processor.Receive(command.data(), command.size(), buffer, &connection);
    benchmark::DoNotOptimize(connection.sent);
}
BENCHMARK(CommandRoundTrip);

// Reads from `fd` until `expected` bytes came.
bool ReadReplies(int fd, size_t expected)
{
    char bytes[256];
    size_t got = 0;
    while (got < expected) {
        pollfd wait {fd, POLLIN, 0};
        if (::poll(&wait, 1, 2000) <= 0)
            return false;
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

void TelnetReadAndTake(benchmark::State& state)
{
    InstantMainFrame mainFrame;
    IdleFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot(&mainFrame);
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot(&frameBuffers);
    CVLCmdProcess processor;
    CTelnetServer server(processor);
    CTelnetServer::Options options;
    options.port = 0;
    if (!server.Start(options, nullptr)) {
        state.SkipWithError("the telnet server could not listen");
        return;
    }
    const int fd = orvia::bench::ConnectLoopback(server.Port());
    if (fd < 0) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string welcome = "Welcome to the PelmarVorn Telnet server on " + CTelnetServer::ComputerName() + "\r\n\r\n";
    ReadReplies(fd, welcome.size());
    const std::string commands = "Y\\42\xF8\\\\\rY\\\xD5\xF9\\\\\r";
    for (auto _ : state) {
        ::send(fd, commands.data(), commands.size(), MSG_NOSIGNAL);
        if (!ReadReplies(fd, 6)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(TelnetReadAndTake)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
