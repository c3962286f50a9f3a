// The message file through the canvas document: writing and reading a
// message of 5,000 nodes, opening a 200-node message from disk, and the
// free-number scan over a folder of 10,000 messages.

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageNumbers.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/document/OneSceneFrameBuffers.h"

#include <QDir>
#include <QFile>

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Canvas
{
    explicit Canvas(int nodes) : scene(std::make_unique<CSceneGraph>(false)), doc(std::make_unique<orvia::test::OneSceneFrameBuffers>(scene.get()))
    {
        for (int i = 0; i < nodes; ++i) {
            auto* node = new CNode(new CPrimitive(false), nullptr, true);
            node->SetName(QStringLiteral("Node %1").arg(i));
            scene->AddLink(node, nullptr, -1, false);
        }
    }
    std::unique_ptr<CSceneGraph> scene;
    CTimelineDoc doc;
};

std::vector<uint8_t> Store(CTimelineDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

orvia::CDocumentStreamSections g_sections;

void BM_WriteAndReadMessage(benchmark::State& state)
{
    orvia::ScopedService<orvia::ISceneStreamSections> sections(&g_sections);
    Canvas source(static_cast<int>(state.range(0)));
    Canvas target(0);
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = Store(source.doc);
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        target.doc.Serialize(ar);
        benchmark::DoNotOptimize(bytes.size());
    }
}
// A smoke run uses smaller messages and folders: the same reads and writes.
BENCHMARK(BM_WriteAndReadMessage)->Arg(orvia::bench::SmokeOr(5000, 500))->Unit(benchmark::kMillisecond);

void BM_OpenMessageFromDisk(benchmark::State& state)
{
    orvia::ScopedService<orvia::ISceneStreamSections> sections(&g_sections);
    // The program's scenes list their nodes in transform events as they load.
    CTransformEventsFactory events;
    orvia::ScopedService<orvia::ITransformEventsFactory> eventsService(&events);
    const QString path = QDir::tempPath() + QStringLiteral("/orvia_bench_open.orv");
    {
        Canvas source(static_cast<int>(state.range(0)));
        source.doc.WriteMessageFile(path);
    }
    Canvas target(0);
    for (auto _ : state)
        target.doc.ReadMessageFile(path);
    QFile::remove(path);
}
// 100,000 nodes: a message at the default "MESSAGE NODE LIMIT".
BENCHMARK(BM_OpenMessageFromDisk)->Arg(200)->Arg(orvia::bench::SmokeOr(100000, 2000))->Unit(benchmark::kMillisecond);

void BM_FreeNumberScan(benchmark::State& state)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/orvia_bench_numbers");
    QDir().mkpath(folder);
    const int count = static_cast<int>(state.range(0));
    for (int n = 0; n < count; ++n) {
        QFile file(CTimelineDoc::BuildNumberedFileName(n, folder, QStringLiteral(".orv")));
        if (!file.exists())
            file.open(QIODevice::WriteOnly);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(orvia::FindFreeMessageNumbers(folder, 0, 10).first);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_FreeNumberScan)->Arg(orvia::bench::SmokeOr(10000, 1000))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
