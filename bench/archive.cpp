// Archive throughput: storing and loading a stream of 100 000 small objects
// (one class record, then class references), reported as objects per second.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 100000;

class CBenchItem : public CObject
{
    ORVIA_DECLARE_SERIAL(CBenchItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_id << m_flags << m_x << m_y << m_name;
        } else {
            ar >> m_id >> m_flags >> m_x >> m_y >> m_name;
        }
    }

    int32_t m_id = 0;
    uint32_t m_flags = 0;
    float m_x = 0;
    double m_y = 0;
    QString m_name;
};

} // namespace

ORVIA_IMPLEMENT_SERIAL(CBenchItem, CObject, 1)

namespace {

std::vector<std::unique_ptr<CBenchItem>> MakeItems()
{
    std::vector<std::unique_ptr<CBenchItem>> items;
    items.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        auto item = std::make_unique<CBenchItem>();
        item->m_id = i;
        item->m_flags = static_cast<uint32_t>(i) * 2654435761u;
        item->m_x = static_cast<float>(i) * 0.5f;
        item->m_y = i * 0.25;
        item->m_name = QStringLiteral("Item %1").arg(i);
        items.push_back(std::move(item));
    }
    return items;
}

void Store(const std::vector<std::unique_ptr<CBenchItem>>& items, CMemFile& file)
{
    CArchive ar(&file, CArchive::store);
    ar.WriteCount(items.size());
    for (const auto& item : items) {
        ar << item.get();
    }
    ar.Close();
}

void BM_ArchiveStore(benchmark::State& state)
{
    const auto items = MakeItems();
    for (auto _ : state) {
        CMemFile file(1024);
        Store(items, file);
        benchmark::DoNotOptimize(file.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ArchiveStore)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    CMemFile stored;
    Store(MakeItems(), stored);
    const auto bytes = stored.GetData();
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        const uint64_t count = ar.ReadCount(kObjects);
        std::vector<std::unique_ptr<CBenchItem>> items;
        items.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            items.push_back(ar.ReadOwnedObject<CBenchItem>());
        }
        ar.Close();
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
