// Playlist file and grid speed: reading and writing a playlist of 500
// filled lines (every tenth with a transition pair and its records) as the
// document does, and one page of the grid painted. Budgets: load or save
// well under 50 ms, a page repaint under 16 ms (one frame).

#include "OffscreenApplication.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialog.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace field = orvia::playlist::field;
using orvia::playlist::CPlayListBody;

constexpr int kBenchLines = 500;

void FillBenchLines(CPlayListBody& body)
{
    body.InsertDefaultLines(kBenchLines);
    for (int row = 0; row < kBenchLines; ++row) {
        orvia::playlist::CPlayListLine* line = body.Line(row);
        line->SetFieldText(field::kControl, row % 7 == 0 ? "Wait For Key" : "Delay");
        line->SetFieldText(field::kParameter, "00:00:05:00");
        line->SetFieldText(field::kFileName, std::to_string(1000 + row));
        line->SetFieldText(field::kChannel, "1");
        line->SetFieldText(field::kSpeed, "");
        if (row % 10 == 0) {
            line->SetFieldText(field::kEffect, "Dissolve/Push");
            line->ParseTransitionPair("Dissolve/Push");
        }
    }
}

std::vector<uint8_t> StoreBenchPlaylist(CPlayListBody& body)
{
    std::string relativeTo;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::playlist::SerializePlaylistFile(ar, false, body, &relativeTo);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void BM_SavePlaylist(benchmark::State& state)
{
    CPlayListBody body(orvia::playlist::StandardColumns(4));
    FillBenchLines(body);
    for (auto _ : state)
        benchmark::DoNotOptimize(StoreBenchPlaylist(body));
}
BENCHMARK(BM_SavePlaylist)->Unit(benchmark::kMillisecond);

void BM_LoadPlaylist(benchmark::State& state)
{
    CPlayListBody source(orvia::playlist::StandardColumns(4));
    FillBenchLines(source);
    const std::vector<uint8_t> bytes = StoreBenchPlaylist(source);
    for (auto _ : state) {
        CPlayListBody body(orvia::playlist::StandardColumns(4));
        std::string relativeTo;
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        orvia::playlist::SerializePlaylistFile(ar, false, body, &relativeTo);
        benchmark::DoNotOptimize(body.LineCount());
    }
}
BENCHMARK(BM_LoadPlaylist)->Unit(benchmark::kMillisecond);

void BM_RepaintGridPage(benchmark::State& state)
{
    // The application lives for this run only: one left to the exit handlers
    // would go after Qt's own thread storage.
    std::unique_ptr<QApplication> app = QApplication::instance() ? nullptr : MakeOffscreenApplication();
    orvia::playlist::CPlayListDialog panel(nullptr);
    panel.resize(840, 480);
    FillBenchLines(panel.Grid()->Body());
    panel.Initialise(false, {});
    panel.show();
    QPixmap page(panel.Grid()->viewport()->size());
    for (auto _ : state)
        panel.Grid()->viewport()->render(&page);
}
BENCHMARK(BM_RepaintGridPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
