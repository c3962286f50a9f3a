// The scene node streams, with registry locking on as in every mode and no
// textures (the texture section is an empty pool):
//   - the message stream: store plus load of 2,000 nodes, every tenth a
//     group of nine children (target: under 100 ms);
//   - the node-tree stream: the same scene stored as nested trees and
//     imported into an empty scene;
//   - the compressed node-tree stream: store, compress, inflate and import.

#include "core/lock/LockSettings.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <span>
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

} // namespace

BENCHMARK_MAIN();
