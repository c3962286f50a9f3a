// The clip-server browser's work on the user-interface thread and on the
// thumbnail worker: reading a file list of 10,000 stills, turning one
// 133 x 100 thumbnail into its 80 x 80 cell picture, and a page scroll of
// 100 cells through a full cache (each cell's picture given to the cache
// and taken back by name). A scroll should stay well under a frame (16 ms).

#include "assetbrowser/catalogues/ThumbnailCache.h"
#include "assetbrowser/catalogues/ThumbnailJobs.h"
#include "devices/clipserver/ClipServerBrowseReplies.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_ClipServerFileList(benchmark::State& state)
{
    std::string names;
    for (int i = 0; i < 10000; ++i)
        names += (i ? "\n" : "") + std::to_string(i);
    const orvia::clipserver::Fields reply{"OK", "10000", names};
    for (auto _ : state) {
        std::vector<std::string> read;
        benchmark::DoNotOptimize(orvia::clipserver::ReadFileList(reply, &read));
    }
}
BENCHMARK(BM_ClipServerFileList)->Unit(benchmark::kMicrosecond);

void BM_ClipServerThumbnailPicture(benchmark::State& state)
{
    const std::vector<uint8_t> pixels(orvia::clipserver::kThumbnailBytes, 0x5a);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvia::assetbrowser::QueltaThumbnailImage(pixels));
}
BENCHMARK(BM_ClipServerThumbnailPicture)->Unit(benchmark::kMicrosecond);

void BM_ClipServerCacheScroll(benchmark::State& state)
{
    using orvia::assetbrowser::QueltaRecord;
    orvia::assetbrowser::CQueltaThumbnailCache cache;
    const QImage picture(80, 80, QImage::Format_RGB32);
    for (size_t i = 0; i < orvia::assetbrowser::CQueltaThumbnailCache::kCapacity; ++i) {
        QueltaRecord record;
        record.name = QString::number(100000 + i);
        record.bitmap = picture;
        cache.Put(record);
    }
    std::vector<QueltaRecord> page(100);
    for (size_t i = 0; i < page.size(); ++i) {
        page[i].name = QString::number(i);
        page[i].bitmap = picture;
    }
    for (auto _ : state) {
        for (QueltaRecord& record : page)
            cache.Put(record);
        for (QueltaRecord& record : page)
            cache.Take(record);
    }
}
BENCHMARK(BM_ClipServerCacheScroll)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
