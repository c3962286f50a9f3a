// The scene node streams, with registry locking on as in every mode and no
// textures (the texture section is an empty pool):
//   - the message stream: store plus load of 2,000 nodes, every tenth a
//     group of nine children (target: under 100 ms);
//   - the node-tree stream: the same scene stored as nested trees and
//     imported into an empty scene;
//   - the compressed node-tree stream: store, compress, inflate and import;
//   - a load of 20,000 nodes whose stored ids are all one id against the
//     same nodes with ids of their own: a node whose stored id is taken
//     takes the next free id, and the one load should cost no more than
//     about the other (within 1.5 times);
//   - the scene proxy's NodesToStream of a scene whose node stream is about
//     20 MB, selection, compression and the client's array included
//     (target: under 1 s);
//   - a 1080p YUVA background converted for SetBackgroundRGBA (target:
//     under 30 ms).

#include "automation/sceneproxy/BackgroundPixels.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "core/lock/LockSettings.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/Primitive.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

// An empty texture pool and no rules manager or background.
class EmptySections : public orvia::ISceneStreamSections
{
public:
    void SerializeTextures(CSceneGraph&, CArchive& ar, int32_t) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<uint32_t>(0);
            return;
        }
        uint32_t count = 0;
        ar >> count;
    }
    bool HasBackgroundImage(CSceneGraph&) override { return false; }
    void SerializeBackground(CSceneGraph&, CArchive&) override { throw CArchiveException(CArchiveException::badSchema); }
    bool SerializeTransitionRules(CSceneGraph&, CArchive&) override { return false; }
};

EmptySections g_sections;

void Prepare()
{
    orvia::LockSettings::SetForTesting(orvia::LockSettings::kReentrantKind, true);
    orvia::InstallService<orvia::ISceneStreamSections>(&g_sections);
}

// `count` nodes: every tenth a top-level timeline node, the nine after it its children.
void Build(CSceneGraph& scene, int count)
{
    CNode* group = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* node = new CNode(new CPrimitive(), nullptr, true);
        node->SetName(QStringLiteral("Node %1").arg(i));
        const bool top = i % 10 == 0;
        scene.AddLink(node, top ? nullptr : group, -1, false);
        if (top) {
            scene.AddTimelineNode(node);
            group = node;
        }
    }
}

std::vector<uint8_t> Bytes(CMemFile& file)
{
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void BM_MessageStoreAndLoad(benchmark::State& state)
{
    Prepare();
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    Build(scene, count);
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            scene.SerializeMessage(ar);
            ar.Close();
        }
        const std::vector<uint8_t> bytes = Bytes(file);
        CSceneGraph loaded(false);
        CMemFile in{std::span<const uint8_t>(bytes)};
        CArchive ar(&in, CArchive::load);
        benchmark::DoNotOptimize(loaded.LoadScene(ar, -1));
        ar.Abort();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MessageStoreAndLoad)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NodeTreeStoreAndImport(benchmark::State& state)
{
    Prepare();
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    Build(scene, count);
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            scene.SerializeScene(ar, nullptr, false, false, true, CSceneGraph::kImportKeepNames);
            ar.Close();
        }
        const std::vector<uint8_t> bytes = Bytes(file);
        CSceneGraph loaded(false);
        CMemFile in{std::span<const uint8_t>(bytes)};
        CArchive ar(&in, CArchive::load);
        loaded.SerializeScene(ar, nullptr, false, false, true, CSceneGraph::kImportKeepNames);
        ar.Abort();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NodeTreeStoreAndImport)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CompressedNodeTree(benchmark::State& state)
{
    Prepare();
    CSceneGraph scene(false);
    const int count = static_cast<int>(state.range(0));
    Build(scene, count);
    for (auto _ : state) {
        const std::vector<uint8_t> block = scene.StoreNodeTreeCompressed(true);
        CSceneGraph loaded(false);
        loaded.LoadNodeTreeCompressed(block.data(), block.size(), CSceneGraph::kImportKeepNames);
        benchmark::DoNotOptimize(block.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CompressedNodeTree)->Arg(2000)->Unit(benchmark::kMillisecond);

// The message stream of `count` top-level nodes; with `oneId` every node
// is stored under the same id.
std::vector<uint8_t> FlatMessage(int count, bool oneId)
{
    CSceneGraph scene(false);
    std::vector<std::pair<CNode*, int32_t>> nodes;
    for (int i = 0; i < count; ++i) {
        auto* node = new CNode(new CPrimitive(), nullptr, true);
        node->SetName(QStringLiteral("Node %1").arg(i));
        scene.AddLink(node, nullptr, -1, false);
        scene.AddTimelineNode(node);
        nodes.emplace_back(node, node->GetId());
    }
    constexpr int32_t kStoredId = 7;
    if (oneId) {
        for (auto& [node, id] : nodes)
            node->SetId(kStoredId);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        scene.SerializeMessage(ar);
        ar.Close();
    }
    for (auto& [node, id] : nodes)
        node->SetId(id);
    return Bytes(file);
}

void BM_MessageLoadOfOneStoredId(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    const bool oneId = state.range(1) != 0;
    const std::vector<uint8_t> bytes = FlatMessage(count, oneId);
    size_t loadedNodes = 0;
    for (auto _ : state) {
        CSceneGraph loaded(false);
        CMemFile in{std::span<const uint8_t>(bytes)};
        CArchive ar(&in, CArchive::load);
        benchmark::DoNotOptimize(loaded.LoadScene(ar, -1));
        ar.Abort();
        loadedNodes = loaded.GetRootNodeCount();
    }
    state.counters["nodes"] = static_cast<double>(loadedNodes);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(oneId ? "every node stored under one id" : "distinct stored ids");
}
BENCHMARK(BM_MessageLoadOfOneStoredId)
    ->ArgNames({"nodes", "oneId"})
    ->Args({orvia::bench::SmokeOr(20000, 500), 0})
    ->Args({orvia::bench::SmokeOr(20000, 500), 1})
    ->Unit(benchmark::kMillisecond);

// The canvas document's outputs: one, showing the scene.
class StreamBenchChannels : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    CSceneGraph* scene = nullptr;
};

// Nodes with names of 400 letters, each about 550 bytes of node stream,
// for a stream of about `megabytes` MB; none selected, so NodesToStream
// selects them all for the write.
void BuildLongNamedNodes(CSceneGraph& scene, int megabytes)
{
    constexpr int kNameChars = 400;
    constexpr int kStreamBytesPerNode = 550;
    const int count = megabytes * 1024 * 1024 / kStreamBytesPerNode;
    for (int i = 0; i < count; ++i) {
        auto* node = new CNode(new CPrimitive(), nullptr, true);
        node->SetName(QStringLiteral("Node %1 ").arg(i) + QString(kNameChars, QChar(u'a' + i % 26)));
        scene.AddLink(node, nullptr, -1, false);
    }
}

void BM_SceneProxyNodesToStream(benchmark::State& state)
{
    Prepare();
    orvia::UiThread::Initialize();
    auto channels = std::make_unique<StreamBenchChannels>();
    StreamBenchChannels* held = channels.get();
    CTimelineDoc document(std::move(channels));
    CSceneGraph scene(false, &document);
    held->scene = &scene;
    BuildLongNamedNodes(scene, static_cast<int>(state.range(0)));
    auto* proxy = new orvia::automation::CSceneProxy(scene, static_cast<orvia::CDispatchObject*>(nullptr));
    size_t arrayBytes = 0;
    uint32_t streamBytes = 0;
    for (auto _ : state) {
        orvia::Variant result;
        proxy->InvokeByName(QStringLiteral("NodesToStream"), orvia::DISPATCH_METHOD, {}, &result, nullptr);
        const std::vector<orvia::Variant>& array = result.Array();
        arrayBytes = array.size();
        streamBytes = 0;
        for (size_t i = 0; i < 4 && i < array.size(); ++i)
            streamBytes |= static_cast<uint32_t>(static_cast<uint8_t>(array[i].Int64())) << (8 * i);
        benchmark::DoNotOptimize(arrayBytes);
    }
    state.counters["array bytes"] = static_cast<double>(arrayBytes);
    state.counters["stream bytes"] = static_cast<double>(streamBytes);
    state.counters["nodes"] = static_cast<double>(scene.NodeCount());
    proxy->Release();
}
BENCHMARK(BM_SceneProxyNodesToStream)->Arg(orvia::bench::SmokeOr(20, 1))->Unit(benchmark::kMillisecond);

void BM_BackgroundYuvaConversion(benchmark::State& state)
{
    const int32_t width = orvia::bench::SmokeOr(1920, 64);
    const int32_t height = orvia::bench::SmokeOr(1080, 36);
    std::vector<uint8_t> source(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> out;
    QString error;
    for (auto _ : state) {
        orvia::automation::CBackgroundPixels::Convert(width, height, "YUVA", source, &out, &error);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_BackgroundYuvaConversion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
