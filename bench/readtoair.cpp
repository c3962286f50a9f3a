// The main frame's read road: read-next across a gap of 10,000 missing
// numbers (the message folder is listed once per search, not opened number
// by number), and a remote read of a 200-node message into FB1 with its take
// to air, up to the first frame the output plays, sent as a message, as
// the remote read key through the command processor, and as the read key a
// telnet client sends on loopback.
//
// The program works in a temporary documents folder and settings file of its
// own (set before anything reads them).

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "remote/CommandBuffer.h"
#include "remote/TelnetServer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteMainFrame.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "LoopbackClient.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <memory>
#include <vector>

namespace {

// Two real frame buffers, FB1 current.
class TwoFrameBuffers : public orvia::IFrameBufferManager
{
public:
    TwoFrameBuffers()
    {
        for (int i = 0; i < 2; ++i)
            buffers.push_back(std::make_unique<orvia::CFrameBuffer>(this));
    }
    ~TwoFrameBuffers() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<orvia::CFrameBuffer>> buffers;
};

// A canvas document on two frame buffers with a main frame, published as the program publishes them.
struct Station
{
    Station()
        : store(QDir::tempPath().toStdString() + "/orvia_bench_readtoair.reg"),
          manager(new TwoFrameBuffers),
          document(std::unique_ptr<orvia::IFrameBufferManager>(manager)),
          documentService(&document),
          sectionsService(&sections)
    {
        document.OnNewDocument();
        frame = std::make_unique<orvia::CMainFrame>(&store);
        folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
        QDir().mkpath(folder);
    }

    // Saves FB1's canvas, with `nodes` nodes, as the numbered message.
    void SaveMessage(int32_t number, int nodes)
    {
        orvia::CFrameBuffer& fb1 = *manager->buffers[1];
        if (!fb1.GetCanvasSceneManager()->GetCurrentItem())
            fb1.AddSceneToPlayMap(true, 0, true);
        CSceneGraph* scene = fb1.GetScene();
        for (int i = 0; i < nodes; ++i) {
            auto* node = new CNode(new CPrimitive(false), nullptr, true);
            node->SetName(QStringLiteral("Node %1").arg(i));
            scene->AddLink(node, nullptr, -1, false);
        }
        document.SaveMessage(document.GetMessageFilePath(number, QStringLiteral(".orv")));
        fb1.GetCanvasSceneManager()->DeleteItems(false, nullptr);
    }

    CRegistryStore store;
    orvia::CDocumentStreamSections sections;
    TwoFrameBuffers* manager;
    CTimelineDoc document;
    orvia::ScopedService<CTimelineDoc> documentService;
    orvia::ScopedService<orvia::ISceneStreamSections> sectionsService;
    std::unique_ptr<orvia::CMainFrame> frame;
    QString folder;
};

void BM_ReadNextAcrossGap(benchmark::State& state)
{
    Station station;
    const auto gap = static_cast<int32_t>(state.range(0));
    station.SaveMessage(1000 + gap, 0);
    station.frame->Preferences().Set(orvia::PrefInt::ReadNextRange, gap + 1);
    for (auto _ : state) {
        station.document.SetMessageNumber(1000);
        benchmark::DoNotOptimize(station.frame->ReadNextMessage(0, std::nullopt));
    }
    QDir(station.folder).removeRecursively();
}
BENCHMARK(BM_ReadNextAcrossGap)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadAndTakeToFirstAirFrame(benchmark::State& state)
{
    Station station;
    station.SaveMessage(77, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        intptr_t result = 0;
        orvia::SendMessage(station.frame->Receiver(), orvia::msg::UWM_REMOTE_READ, 0, 0,
                           std::make_unique<orvia::CReadRequest>("77", 1), orvia::kInfinite, &result);
        benchmark::DoNotOptimize(result);
    }
    QDir(station.folder).removeRecursively();
}
BENCHMARK(BM_ReadAndTakeToFirstAirFrame)->Arg(200)->Unit(benchmark::kMillisecond);

// A connection that keeps nothing.
class QuietConnection : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { return true; }
    std::string Label() const override { return "VL-B"; }
};

// The remote read key as a connection's thread receives it: the command
// processor hands the read to the main frame, which reads the message into
// FB1 and takes it to air; the command ends after the first frame on air.
void BM_RemoteReadKeyToFirstAirFrame(benchmark::State& state)
{
    Station station;
    station.SaveMessage(78, static_cast<int>(state.range(0)));
    CVLCmdProcess processor;
    processor.SetMessageDirectory(station.folder.toStdString());
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrame(station.frame.get());
    CCommandBuffer buffer;
    QuietConnection connection;
    const std::string command = "Y\\78\xF8\\\\\r";
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            processor.Receive(command.data(), command.size(), buffer, &connection);
            done = true;
        });
        orvia::WaitPumping([&] { return done.load(); }, orvia::kInfinite, 1);
        connectionThread.join();
    }
    QDir(station.folder).removeRecursively();
}
BENCHMARK(BM_RemoteReadKeyToFirstAirFrame)->Arg(200)->Unit(benchmark::kMillisecond);

// The read key as a telnet client on loopback sends it, to the reply that
// comes after the first frame on air (this thread serves the main frame
// meanwhile).
void BM_TelnetReadKeyToFirstAirFrame(benchmark::State& state)
{
    Station station;
    station.SaveMessage(79, static_cast<int>(state.range(0)));
    CVLCmdProcess processor;
    processor.SetMessageDirectory(station.folder.toStdString());
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrame(station.frame.get());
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
    // Received bytes are counted up to the greeting's end, then to each reply's.
    size_t received = 0;
    const auto receiveUntil = [&](const char* end) {
        std::string text;
        return orvia::WaitPumping(
            [&] {
                pollfd wait {fd, POLLIN, 0};
                char bytes[512];
                while (::poll(&wait, 1, 0) > 0) {
                    const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
                    if (n <= 0)
                        return true;
                    text.append(bytes, static_cast<size_t>(n));
                    received += static_cast<size_t>(n);
                }
                return text.find(end) != std::string::npos;
            },
            5000, 1);
    };
    receiveUntil("\r\n\r\n");
    const std::string command = "Y\\79\xF8\\\\\r";
    for (auto _ : state) {
        ::send(fd, command.data(), command.size(), MSG_NOSIGNAL);
        if (!receiveUntil("\r\n")) {
            state.SkipWithError("no reply");
            break;
        }
    }
    ::close(fd);
    server.Stop();
    QDir(station.folder).removeRecursively();
}
BENCHMARK(BM_TelnetReadKeyToFirstAirFrame)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A documents folder and settings file of its own, before anything reads them.
    QTemporaryDir home;
    setenv("XDG_DOCUMENTS_DIR", home.path().toUtf8().constData(), 1);
    setenv("ORVIA_REGISTRY", (home.path() + QStringLiteral("/registry.reg")).toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);
    orvia::UiThread::Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
